#pragma once
#include "platform/core/TypeRegistry.h"

namespace cl {

// The driving lesson's controller: reports the lesson's start and, once the player reaches the
// parking point, goes back to the start scene and reports the lesson completed.
class TutorialController : public Component {
public:
    static void bind(Binder<TutorialController>& b);

    void Start() override;
    // Bound to the lesson's parking point event.
    void OnReachedParkingPoint();

private:
    int sceneIndex() const;
};

} // namespace cl
