#include "frontend/MotionSmoother.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderRegistry.h"
#include "platform/vehicle/ChaseCamera.h"

namespace cl {

namespace {
glm::mat3 rotationOf(const glm::mat4& m, glm::vec3& scale) {
    glm::mat3 r(m);
    scale = {glm::length(r[0]), glm::length(r[1]), glm::length(r[2])};
    for (int i = 0; i < 3; ++i)
        if (scale[i] > 0.f) r[i] /= scale[i];
    return r;
}
} // namespace

MotionSmoother::MotionSmoother(Engine& e) : engine_(e) { e.addFixedStepSystem(this); }
MotionSmoother::~MotionSmoother() { engine_.removeFixedStepSystem(this); }

float MotionSmoother::fraction() const {
    const Time& t = engine_.time();
    return std::clamp(float(double(t.timeUs - t.fixedTimeUs) / double(Time::kFixedStepUs)), 0.f, 1.f);
}

void MotionSmoother::record(const void* key, const glm::mat4& world) {
    const std::int64_t now = engine_.time().fixedTimeUs;
    Pose& p = poses_[key];
    glm::vec3 scale;
    const glm::quat rot = glm::quat_cast(rotationOf(world, scale));
    const glm::vec3 pos(world[3]);
    // Only a pose taken in the step just before is a history; anything older (a shape that was
    // hidden, or another shape at a reused address) starts afresh.
    p.hasPrev = p.stepUs == now - Time::kFixedStepUs && glm::distance(p.position, pos) < kTeleport;
    p.prevPosition = p.position;
    p.prevRotation = p.rotation;
    p.position = pos;
    p.rotation = rot;
    p.world = world;
    p.stepUs = now;
}

void MotionSmoother::step(float) {
    RenderRegistry& reg = RenderRegistry::of(engine_);
    for (const Ref<MeshRenderer>& r : reg.meshes.live()) record(r.get(), r->shapeToWorld());
    if (const Camera* cam = activeCamera(engine_))
        if (const auto* chase = cam->gameObject().GetComponent<ChaseCamera>())
            if (const GameObject* t = chase->target.get()) record(t, t->transform().localToWorld());
    // Forget what was not seen for a while, so the table stays the size of what is drawn.
    if (poses_.size() > 2 * reg.meshes.live().size() + 16)
        std::erase_if(poses_, [&](const auto& kv) { return kv.second.stepUs < engine_.time().fixedTimeUs; });
}

glm::mat4 MotionSmoother::blend(const Pose& p, const glm::mat4& current) const {
    // Moved since the step (by a behaviour, in Update): draw it as it is now.
    if (!p.hasPrev || p.stepUs != engine_.time().fixedTimeUs || p.world != current) return current;
    const float a = fraction();
    glm::vec3 scale;
    rotationOf(current, scale);
    const glm::vec3 pos = glm::mix(p.prevPosition, p.position, a);
    const glm::quat rot = glm::slerp(p.prevRotation, p.rotation, a);
    return glm::translate(glm::mat4(1.f), pos) * glm::mat4_cast(rot) * glm::scale(glm::mat4(1.f), scale);
}

glm::mat4 MotionSmoother::drawn(const MeshRenderer& r, const glm::mat4& current) const {
    auto it = poses_.find(&r);
    return it == poses_.end() ? current : blend(it->second, current);
}

glm::vec3 MotionSmoother::offset(const GameObject& o) const {
    auto it = poses_.find(&o);
    if (it == poses_.end()) return glm::vec3(0.f);
    const glm::mat4 current = o.transform().localToWorld();
    return glm::vec3(blend(it->second, current)[3]) - glm::vec3(current[3]);
}

} // namespace cl
