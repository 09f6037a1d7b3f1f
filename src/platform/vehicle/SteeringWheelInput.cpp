/*
 * Dragging adds up the differences between successive bearings, which is how the angle can pass a
 * full turn. OnPointerDown claims the wheel and takes a first bearing, moves of that pointer add
 * their sweep, and up or cancel frees the wheel so that Update can bring it back to zero.
 */
#include "platform/vehicle/SteeringWheelInput.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace cl {

namespace {
// Nearer the centre than this share of the radius, the bearing jumps about with every pixel.
constexpr float kDeadCentre = 0.15f;
} // namespace

void SteeringWheelInput::bind(Binder<SteeringWheelInput>& b) {
    b.field("maxAngle", &SteeringWheelInput::maxAngle)
        .field("returnSpeed", &SteeringWheelInput::returnSpeed)
        .field("rim", &SteeringWheelInput::rim);
    b.op("reset", &SteeringWheelInput::reset);
}

bool SteeringWheelInput::bearing(glm::vec2 p, float& out) const {
    const Rect r = RectTransform::rectOf(gameObject());
    const glm::vec2 d = p - r.center();
    const float radius = 0.5f * std::min(r.width, r.height);
    if (glm::length(d) < kDeadCentre * radius) return false;
    // Straight up gives atan2(0, r) = 0, and right gives atan2(r, 0) = 90.
    out = glm::degrees(std::atan2(d.x, -d.y));  // y runs down the screen
    return true;
}

void SteeringWheelInput::reset() {
    pointer_ = kNone;
    haveBearing_ = false;
    angle_ = 0.f;
    showAngle();
}

void SteeringWheelInput::OnPointerDown(const PointerEvent& e) {
    if (pointer_ != kNone) return;  // one hand on the wheel
    pointer_ = e.pointerId;
    haveBearing_ = bearing(e.position, lastBearing_);
}

void SteeringWheelInput::OnPointerMove(const PointerEvent& e) {
    if (e.pointerId != pointer_) return;
    float b = 0.f;
    if (!bearing(e.position, b)) {
        // The next usable bearing only sets a new start, so crossing the centre adds no sudden
        // half turn.
        haveBearing_ = false;
        return;
    }
    if (haveBearing_) {
        // Bearings wrap at 180: going from 170 to -170 gives -340, corrected to 20 clockwise.
        float sweep = b - lastBearing_;
        if (sweep > 180.f) sweep -= 360.f;
        if (sweep < -180.f) sweep += 360.f;
        // Sweep past the stop is not stored, so turning back answers at once.
        angle_ = std::clamp(angle_ + sweep, -maxAngle, maxAngle);
        showAngle();
    }
    lastBearing_ = b;
    haveBearing_ = true;
}

void SteeringWheelInput::OnPointerUp(const PointerEvent& e) {
    if (e.pointerId == pointer_) OnPointerCancel(e.pointerId);
}

void SteeringWheelInput::OnPointerCancel(int id) {
    if (id != pointer_) return;
    pointer_ = kNone;
    haveBearing_ = false;
}

void SteeringWheelInput::Update() {
    if (touched() || angle_ == 0.f) return;
    const float step = returnSpeed * engine().time().deltaTime;
    // max and min stop the return at exactly zero: at 900 per second a 0.02 s frame steps 18, so
    // 10 goes to 0, not -8.
    angle_ = angle_ > 0.f ? std::max(0.f, angle_ - step) : std::min(0.f, angle_ + step);
    showAngle();
}

Image* SteeringWheelInput::rimImage() const { return rim ? rim.get() : gameObject().GetComponent<Image>(); }

void SteeringWheelInput::showAngle() {
    if (Image* img = rimImage()) img->rotation = angle_;
}

} // namespace cl
