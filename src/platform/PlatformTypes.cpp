/*
 * Fills a registry with the engine's component types by passing it to one register function per
 * area, from scene to sdk. A new component in an existing area belongs in that area's function; a
 * new area needs a call here.
 */
#include "platform/PlatformTypes.h"

#include "platform/anim/AnimTypes.h"
#include "platform/audio/AudioTypes.h"
#include "platform/core/TypeRegistry.h"
#include "platform/nav/NavTypes.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/rewind/RewindTypes.h"
#include "platform/scene/SceneLink.h"
#include "platform/sdk/SdkTypes.h"
#include "platform/ui/UiTypes.h"
#include "platform/vehicle/VehicleTypes.h"

namespace cl {

void registerPlatformTypes(TypeRegistry& t) {
    registerSceneTypes(t);
    registerPhysicsTypes(t);
    registerVehicleTypes(t);
    registerNavTypes(t);
    registerAudioTypes(t);
    registerAnimTypes(t);
    registerUiTypes(t);
    registerRenderTypes(t);
    registerRewindTypes(t);
    registerSdkTypes(t);
}

} // namespace cl
