/*
 * Turns presses on a test panel into advert requests by writing 1 to a key in the engine's store,
 * one key per advert button. Nothing is shown from here: the request waits in the store until a
 * poller picks it up. The last operation instead loads scene 1.
 */
#include "services/AdTestingScript.h"

#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/PrefsStore.h"

namespace cl {

void AdTestingScript::bind(Binder<AdTestingScript>& b) {
    b.op("Onyra", &AdTestingScript::Onyra)
        .op("OnyraReward", &AdTestingScript::OnyraReward)
        .op("Chartboost", &AdTestingScript::Chartboost)
        .op("Admob", &AdTestingScript::Admob)
        .op("HeyzapInter", &AdTestingScript::HeyzapInter)
        .op("HeyzapVideo", &AdTestingScript::HeyzapVideo)
        .op("NextScene", &AdTestingScript::NextScene);
}

void AdTestingScript::Start() {
    // Requests left set before this panel started are dropped here. The list has to cover each key
    // the buttons below write.
    PrefsStore& s = engine().store();
    for (const char* k : {"adss_gameover", "adss_pause", "adss_clear", "adss_rewardVideo", "adss_HeyzapInter",
                          "adss_HeyzapVedio"})
        s.SetInt(k, 0);
}

void AdTestingScript::Onyra() { engine().store().SetInt("adss_gameover", 1); }
void AdTestingScript::OnyraReward() { engine().store().SetInt("adss_rewardVideo", 1); }
void AdTestingScript::Chartboost() { engine().store().SetInt("adss_pause", 1); }
void AdTestingScript::Admob() { engine().store().SetInt("adss_clear", 1); }
void AdTestingScript::HeyzapInter() { engine().store().SetInt("adss_HeyzapInter", 1); }
void AdTestingScript::HeyzapVideo() { engine().store().SetInt("adss_HeyzapVedio", 1); }
void AdTestingScript::NextScene() { engine().scenes().LoadScene(1); }

} // namespace cl
