/*
 * Chooses the next scene by whether "FIRSTTIME" is stored, starts loading it, and finishes the
 * device and analytics steps in the same call.
 */
#include "menus/StartingScene.h"

#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdk/AppServices.h"
#include "platform/store/PrefsStore.h"
#include "services/CustomAnalytics.h"

namespace cl {

void StartingScene::bind(Binder<StartingScene>&) {}

void StartingScene::Start() {
    Engine& e = engine();
    PrefsStore& store = e.store();
    // This key is in capitals, unlike the main menu's "FirstTime", and each is written by its own
    // scene.
    if (store.HasKey("FIRSTTIME")) {
        e.scenes().LoadSceneAsync(kMenuScene);
    } else {
        e.scenes().LoadSceneAsync(kFirstRunScene);
        store.SetInt("FIRSTTIME", 1);
    }
    AppServices& app = AppServices::of(e);
    app.setSleepTimeout(AppServices::kNeverSleep);
    if (app.systemMemorySize() <= kLowEndMemoryMB) store.SetInt("IsLowEnd", 1);
    const int index = gameObject().scene().buildIndex();
    CustomAnalytics::LevelIsStarted(e, index);
    if (CustomAnalytics* analytics = CustomAnalytics::Instance(e)) analytics->LevelisComplete(index);
}

} // namespace cl
