/*
 * Shows the characters at Start, adds up frame time in Update and hides them once count passes 7;
 * count is a bound field, so a starting value of 2 leaves about 5 s.
 */
#include "objectives/subObjectiveAnimationActivate.h"

#include "platform/core/Engine.h"

namespace cl {

void subObjectiveAnimationActivate::bind(Binder<subObjectiveAnimationActivate>& b) {
    b.field("animationCharacters", &subObjectiveAnimationActivate::animationCharacters)
        .field("count", &subObjectiveAnimationActivate::count);
}

void subObjectiveAnimationActivate::Start() {
    if (GameObject* c = animationCharacters.get()) c->SetActive(true);
}

void subObjectiveAnimationActivate::Update() {
    count += engine().time().deltaTime;
    if (count > 7.f)
        if (GameObject* c = animationCharacters.get()) c->SetActive(false);
}

} // namespace cl
