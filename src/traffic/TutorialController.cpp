#include "traffic/TutorialController.h"

#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"
#include "services/CustomAnalytics.h"

namespace cl {

void TutorialController::bind(Binder<TutorialController>& b) {
    b.op("OnReachedParkingPoint", &TutorialController::OnReachedParkingPoint);
}

int TutorialController::sceneIndex() const { return gameObject().scene().buildIndex(); }

void TutorialController::Start() { CustomAnalytics::LevelIsStarted(engine(), sceneIndex()); }

void TutorialController::OnReachedParkingPoint() {
    // Read before the load is asked for: the lesson's index is what gets reported.
    const int index = sceneIndex();
    engine().scenes().LoadSceneAsync(0);
    if (CustomAnalytics* analytics = CustomAnalytics::Instance(engine())) analytics->LevelisComplete(index);
}

} // namespace cl
