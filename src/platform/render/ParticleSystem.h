#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cl {

// Bursts of billboards (an explosion, a puff of dust) that fly out from the object, slow down,
// fall, grow and fade. Simulated in the per-frame step on scaled game time, so it freezes with
// the game and runs the same headless; the window's renderer draws the particles.
//   burstCount     particles a burst emits; enabling the object bursts when playOnEnable
//   lifetime       seconds a particle lives, give or take lifetimeSpread (a share, 0..1)
//   speed          metres per second at birth, give or take speedSpread (a share, 0..1)
//   upward         how much the directions lean upward (0 all round, 1 mostly up)
//   startSize, endSize    billboard size in metres at birth and at death
//   startColor, midColor, endColor  linear RGBA at birth, at midAt (a share of the life) and at
//                  death: a flash that turns to flame and then to smoke
//   gravity        acceleration in metres per second squared
//   drag           share of the speed lost per second
//   rate           particles a second emitted steadily while enabled (falling snow, leaves,
//                  confetti), 0 for bursts only; at most maxParticles live at once
//   emitBox        size of the box around the object particles are born in; 0 for a point
//   seed           the random sequence: the same seed gives the same burst
class ParticleSystem : public Component {
public:
    int burstCount = 60;
    float lifetime = 1.2f;
    float lifetimeSpread = 0.3f;
    float speed = 8.f;
    float speedSpread = 0.5f;
    float upward = 0.5f;
    float startSize = 0.6f;
    float endSize = 2.5f;
    glm::vec4 startColor{1.f, 0.95f, 0.6f, 1.f};
    glm::vec4 midColor{1.f, 0.45f, 0.08f, 0.9f};
    float midAt = 0.3f;
    glm::vec4 endColor{0.2f, 0.18f, 0.17f, 0.f};
    glm::vec3 gravity{0.f, -3.f, 0.f};
    float drag = 1.5f;
    bool playOnEnable = true;
    float rate = 0.f;
    int maxParticles = 2000;
    glm::vec3 emitBox{0.f};
    int seed = 1;

    struct Particle {
        glm::vec3 position{0.f};
        glm::vec3 velocity{0.f};
        float age = 0.f;
        float life = 1.f;
    };

    static void bind(Binder<ParticleSystem>& b);

    void Emit(int count);
    void Play() { Emit(burstCount); }
    void Clear() { particles_.clear(); }
    bool isAlive() const { return !particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Advances every particle by dt seconds and drops the dead ones.
    void simulate(float dt);

    glm::vec4 colorOf(const Particle& p) const;
    float sizeOf(const Particle& p) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    float random01();
    std::vector<Particle> particles_;
    std::uint32_t state_ = 1;
    float owed_ = 0.f;  // steady emission not yet emitted, in particles
};

} // namespace cl
