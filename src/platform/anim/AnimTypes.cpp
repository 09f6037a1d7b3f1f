/*
 * Adds the animation components to the registry under their class names; AnimationKey and
 * AnimationClip have no entry here, as they are held inside component fields.
 */
#include "platform/anim/AnimTypes.h"

#include "platform/anim/ActorTrack.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Cutscene.h"
#include "platform/anim/FlyThrough.h"
#include "platform/anim/Timeline.h"
#include "platform/core/TypeRegistry.h"

namespace cl {

void registerAnimTypes(TypeRegistry& types) {
    types.add<Animator>("Animator");
    types.add<Cutscene>("Cutscene");
    types.add<Animation>("Animation");
    types.add<ActorTrack>("ActorTrack");
    types.add<Timeline>("Timeline");
    types.add<FlyThrough>("FlyThrough");
}

} // namespace cl
