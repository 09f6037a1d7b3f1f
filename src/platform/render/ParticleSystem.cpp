/*
 * Emits particles in bursts or at a steady rate, moves and ages them each frame, and derives their
 * colour and size from their age. Births draw from one seeded generator in a fixed order, so
 * adding, removing or reordering a draw changes every later particle of a given seed. Play and
 * Update both go through Emit, which enforces the particle limit.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"

namespace cl {

void ParticleSystem::bind(Binder<ParticleSystem>& b) {
    b.field("burstCount", &ParticleSystem::burstCount)
        .field("lifetime", &ParticleSystem::lifetime)
        .field("lifetimeSpread", &ParticleSystem::lifetimeSpread)
        .field("speed", &ParticleSystem::speed)
        .field("speedSpread", &ParticleSystem::speedSpread)
        .field("upward", &ParticleSystem::upward)
        .field("startSize", &ParticleSystem::startSize)
        .field("endSize", &ParticleSystem::endSize)
        .field("startColor", &ParticleSystem::startColor)
        .field("midColor", &ParticleSystem::midColor)
        .field("midAt", &ParticleSystem::midAt)
        .field("endColor", &ParticleSystem::endColor)
        .field("gravity", &ParticleSystem::gravity)
        .field("drag", &ParticleSystem::drag)
        .field("playOnEnable", &ParticleSystem::playOnEnable)
        .field("rate", &ParticleSystem::rate)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("emitBox", &ParticleSystem::emitBox)
        .field("seed", &ParticleSystem::seed);
    b.op("Play", &ParticleSystem::Play).op("Emit", &ParticleSystem::Emit).op("Clear", &ParticleSystem::Clear);
}

float ParticleSystem::random01() {
    // xorshift32: small, fast and the same on every machine.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The top 24 bits fit a float exactly, so the result is at least 0 and stays below 1.
    return float(state_ >> 8) * (1.f / 16777216.f);
}

// The low bit is forced on because xorshift never leaves a state of zero. Seeding happens here and
// not in Play, so repeated bursts continue the sequence instead of looking alike.
void ParticleSystem::Awake() { state_ = std::uint32_t(seed) * 2654435761u | 1u; }

void ParticleSystem::OnEnable() {
    if (playOnEnable) Play();
}

// A hidden effect shows nothing later: the next enable starts a fresh burst.
void ParticleSystem::OnDisable() { Clear(); }

void ParticleSystem::Emit(int count) {
    const glm::vec3 origin = transform().position();
    const float lifeShare = std::clamp(lifetimeSpread, 0.f, 1.f);
    const float speedShare = std::clamp(speedSpread, 0.f, 1.f);
    // Room left under the limit; it goes negative if maxParticles was lowered below the live
    // count, and the loop then does nothing.
    count = std::min(count, std::max(maxParticles, 0) - int(particles_.size()));
    for (int i = 0; i < count; ++i) {
        // A direction all round, leaned upward.
        const float z = random01() * 2.f - 1.f;
        const float a = random01() * 6.2831853f;
        // Height z and angle a, both drawn evenly, spread directions evenly over the sphere; r is
        // the circle's radius at that height.
        const float r = std::sqrt(std::max(0.f, 1.f - z * z));
        glm::vec3 dir(r * std::cos(a), z, r * std::sin(a));
        // Blends the height with its upward mirror: at upward 0.5 a y of -0.6 becomes 0, at 1 it
        // becomes 0.6.
        dir.y = std::abs(dir.y) * upward + dir.y * (1.f - upward);
        if (glm::length(dir) > 1e-4f) dir = glm::normalize(dir);
        Particle p;
        p.position = origin;
        if (emitBox != glm::vec3(0.f)) {
            // One draw at a time: the order of a constructor's arguments is the compiler's.
            const float bx = random01() - 0.5f, by = random01() - 0.5f, bz = random01() - 0.5f;
            p.position += emitBox * glm::vec3(bx, by, bz);
        }
        p.velocity = dir * speed * (1.f + speedShare * (random01() * 2.f - 1.f));
        // Lifetime 1.2 with spread 0.3 gives 0.84 to 1.56 seconds. The floor keeps life above
        // zero, since colorOf and sizeOf divide by it.
        p.life = std::max(0.05f, lifetime * (1.f + lifeShare * (random01() * 2.f - 1.f)));
        particles_.push_back(p);
    }
}

void ParticleSystem::simulate(float dt) {
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(dt > 0.f)) return;
    // Exponential decay makes the drag over one long step equal that over several short ones, and
    // it can never reverse the velocity.
    const float keep = std::exp(-std::max(drag, 0.f) * dt);
    for (Particle& p : particles_) {
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        p.age += dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
}

void ParticleSystem::Update() {
    const float dt = engine().time().deltaTime;
    // Runs before the emission below, so newborn particles are first seen at their birthplace with
    // age 0.
    simulate(dt);
    if (rate > 0.f && dt > 0.f) {
        // Fractions carry over between frames: at rate 30 and dt 0.05, 1.5 are owed, one is
        // emitted and 0.5 waits. Particles refused by the limit are not owed again.
        owed_ += rate * dt;
        const int n = int(owed_);
        owed_ -= float(n);
        Emit(n);
    }
}

glm::vec4 ParticleSystem::colorOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.life, 0.f, 1.f);
    // Kept off both ends so neither division below is by zero. With midAt 0.3, a share of 0.65
    // lies halfway from midColor to endColor.
    const float m = std::clamp(midAt, 1e-3f, 1.f - 1e-3f);
    return t < m ? glm::mix(startColor, midColor, t / m) : glm::mix(midColor, endColor, (t - m) / (1.f - m));
}

float ParticleSystem::sizeOf(const Particle& p) const {
    return glm::mix(startSize, endSize, std::clamp(p.age / p.life, 0.f, 1.f));
}

} // namespace cl
