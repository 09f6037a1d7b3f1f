#pragma once
#include <cstdint>
#include <unordered_map>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Engine.h"

namespace cl {

class GameObject;
class MeshRenderer;

// Physics moves things in fixed steps of 0.02 s; a frame falls somewhere between two steps. So
// that 50 Hz physics looks smooth at 60 or 144 frames a second, the view draws every shape where
// it stood between the last two fixed steps, by the fraction of a step the clock has run past the
// last one (`fraction`), one step behind the simulation. Poses are taken after each fixed step of
// the shapes the renderer draws (RenderRegistry) and of the chase camera's target; a shape that
// jumps further than a teleport's distance in one step is drawn where it is. Drawing only: the
// game never sees these poses.
class MotionSmoother : public FixedStepSystem {
public:
    explicit MotionSmoother(Engine& e);
    ~MotionSmoother() override;
    MotionSmoother(const MotionSmoother&) = delete;
    MotionSmoother& operator=(const MotionSmoother&) = delete;

    // 0 just after a fixed step, towards 1 just before the next.
    float fraction() const;
    // The world matrix to draw a shape with, given its current one.
    glm::mat4 drawn(const MeshRenderer& r, const glm::mat4& current) const;
    // How far the drawn position of an object is from where it is now (for the camera following it).
    glm::vec3 offset(const GameObject& o) const;

    void step(float dt) override;
    void dispatchContacts() override {}

    static constexpr float kTeleport = 5.f;  // metres in one step: a jump, not a motion

private:
    struct Pose {
        glm::vec3 position{0.f};
        glm::quat rotation{1.f, 0.f, 0.f, 0.f};
        glm::mat4 world{1.f};       // as recorded, to tell whether it is still current
        std::int64_t stepUs = -1;   // the fixed step it was recorded in
        glm::vec3 prevPosition{0.f};
        glm::quat prevRotation{1.f, 0.f, 0.f, 0.f};
        bool hasPrev = false;
    };
    void record(const void* key, const glm::mat4& world);
    glm::mat4 blend(const Pose& p, const glm::mat4& current) const;

    Engine& engine_;
    std::unordered_map<const void*, Pose> poses_;
};

} // namespace cl
