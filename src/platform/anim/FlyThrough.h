#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/TypeRegistry.h"

namespace cl {

// One pose of a fly-through: at `time` seconds after the start the camera is at `position`,
// turned to `rotation` (world).
struct FlyThroughPose {
    using IsRecordType = void;
    float time = 0.f;
    glm::vec3 position{0.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};

    static void bind(Binder<FlyThroughPose>& b);
};

// The point `u` (0 to 1) of the way from `a` to `b` on a Catmull-Rom curve through the
// neighbours `before` and `after`: paths through poses turn no sharp corners at them.
glm::vec3 curvePoint(const glm::vec3& before, const glm::vec3& a, const glm::vec3& b, const glm::vec3& after, float u);

// The intro's camera path player: flies its object (a camera) through the poses in scaled game
// time, on a smooth curve through the positions, and rests on the last pose. While it flies, the
// Camera on its object is enabled, so it is the view (give it a depth above the level's rig);
// Stop disables that Camera and hands the view back.
//
// StartFlyThrough(fullInitialisation): with full initialisation the path starts over from its
// first pose. Without it, a fly-through already under way carries on where it is (the level
// controller starts it twice, at start and again when the loading screen closes), and one that
// is not under way starts from the top.
class FlyThrough : public Component {
public:
    std::vector<FlyThroughPose> poses;
    bool loop = false;

    static void bind(Binder<FlyThrough>& b);

    void StartFlyThrough(bool fullInitialisation);
    void StopFlyThrough();
    bool flying() const { return flying_; }
    float elapsed() const;
    // The pose of the path at `t` seconds.
    void sample(float t, glm::vec3& position, glm::quat& rotation) const;

    void Update() override;

private:
    void apply();
    void setCamera(bool on);

    bool flying_ = false;
    std::int64_t startUs_ = 0;
};

} // namespace cl
