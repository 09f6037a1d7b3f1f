/*
 * Registers the render components with the type registry, each under a text name. That name is
 * separate from the class given as template argument, so renaming a class leaves the registered
 * name as it was until the string changes too.
 */
#include "platform/render/RenderTypes.h"

#include "platform/core/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/Environment.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MinimapMarker.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SunLight.h"
#include "platform/render/WaterSurface.h"
#include "platform/render/VirtualCamera.h"

namespace cl {

void registerRenderTypes(TypeRegistry& t) {
    t.add<MeshRenderer>("MeshRenderer");
    t.add<Camera>("Camera");
    t.add<SunLight>("SunLight");
    t.add<Environment>("Environment");
    t.add<MinimapMarker>("MinimapMarker");
    t.add<ParticleSystem>("ParticleSystem");
    t.add<WaterSurface>("WaterSurface");
    t.add<VirtualCamera>("VirtualCamera");
}

} // namespace cl
