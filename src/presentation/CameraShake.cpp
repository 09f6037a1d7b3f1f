/*
 * Jitters the object's position and rotation around a pose captured when the shake starts. DoShake
 * stores that pose and sets the strength; Update then moves the object once per frame and lowers
 * the strength until it runs out. Since offsets are added to the stored pose and not to the
 * current one, they do not pile up from frame to frame.
 */
#include "presentation/CameraShake.h"

#include "platform/core/Engine.h"
#include "platform/store/PrefsStore.h"

namespace cl {

void CameraShake::bind(Binder<CameraShake>& b) {
    b.field("Shaking", &CameraShake::Shaking)
        .field("ShakeDecay", &CameraShake::ShakeDecay)
        .field("ShakeIntensity", &CameraShake::ShakeIntensity)
        .field("OriginalPos", &CameraShake::OriginalPos)
        .field("OriginalRot", &CameraShake::OriginalRot)
        .field("seed", &CameraShake::seed);
    b.op("DoShake", &CameraShake::DoShake);
}

// The generator is seeded only here, so changing seed later does not alter the sequence.
void CameraShake::Awake() { rng_.seed(std::uint32_t(seed)); }

// From the generator's bits, not a library distribution, so every standard library draws the same.
float CameraShake::uniform(float lo, float hi) { return lo + (hi - lo) * float(rng_() >> 8) * (1.f / 16777216.f); }

void CameraShake::DoShake() {
    PrefsStore& store = engine().store();
    const int score = store.GetInt("Score");
    // A score of 250 becomes 150 and 100 becomes 0, while 99 is left alone; the shake runs in
    // either case.
    if (score >= 100) store.SetInt("Score", score - 100);
    OriginalPos = transform().position();
    OriginalRot = transform().rotation();
    ShakeDecay = 0.02f;
    ShakeIntensity = 0.5f;
    Shaking = true;
}

void CameraShake::Update() {
    if (ShakeIntensity > 0.f) {
        glm::vec3 p;
        // Draws from a cube and retries until the point lies in the unit sphere, so no direction
        // is favoured and the offset never exceeds ShakeIntensity. Braces evaluate left to right,
        // which keeps the draw order fixed.
        do p = {uniform(-1.f, 1.f), uniform(-1.f, 1.f), uniform(-1.f, 1.f)};
        while (glm::dot(p, p) > 1.f);
        transform().setPosition(OriginalPos + p * ShakeIntensity);
        // Drawn into named values first, because C++ leaves the evaluation order of constructor
        // arguments open and a repeated run needs the same order. At intensity 0.5 a quaternion
        // component moves by at most 0.1.
        const float rx = uniform(-ShakeIntensity, ShakeIntensity), ry = uniform(-ShakeIntensity, ShakeIntensity);
        const float rz = uniform(-ShakeIntensity, ShakeIntensity), rw = uniform(-ShakeIntensity, ShakeIntensity);
        // glm's quaternion constructor takes w first; the engine normalises what it is handed.
        transform().setRotation(glm::quat(OriginalRot.w + 0.2f * rw, OriginalRot.x + 0.2f * rx, OriginalRot.y + 0.2f * ry,
                                          OriginalRot.z + 0.2f * rz));
        ShakeIntensity -= ShakeDecay;
    } else if (Shaking) {
        Shaking = false;
    }
}

} // namespace cl
