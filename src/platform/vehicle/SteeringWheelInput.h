#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/PointerHandler.h"

namespace cl {

class Image;

// The on-screen steering wheel: a round widget (its Image shows the wheel's picture) that one
// finger or the mouse turns by dragging around its centre, as a real wheel turns under a hand.
// The angle (degrees, positive clockwise = right) follows the pointer's sweep, any number of
// turns up to maxAngle either side; let go, the wheel springs back to centre at returnSpeed.
// The rim (an Image: `rim`, else the widget's own) shows the wheel's picture turned to the
// angle, so what the player sees is what steers; the widget's own Image may be a backing disc.
//
// A VehicleController with its wheel scheme on finds the widget, shows it while it has a
// steering-wheel picture and reads its angle (VehicleController::SetSteeringWheelPicture).
class SteeringWheelInput : public Component, public PointerHandler {
public:
    float maxAngle = 450.f;
    float returnSpeed = 900.f;  // degrees per second of game time
    Ref<Image> rim;

    static void bind(Binder<SteeringWheelInput>& b);

    float angle() const { return angle_; }
    bool touched() const { return pointer_ != kNone; }
    // Centred and let go (the finger that held it no longer turns it).
    void reset();
    Image* rimImage() const;

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerMove(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerCancel(int id) override;
    void OnDisable() override { reset(); }
    void Update() override;

private:
    static constexpr int kNone = -2147483647;
    // The pointer's bearing from the wheel's centre (degrees clockwise from twelve o'clock), or
    // false when it is too near the centre to tell.
    bool bearing(glm::vec2 p, float& out) const;
    void showAngle();

    float angle_ = 0.f;
    int pointer_ = kNone;
    bool haveBearing_ = false;
    float lastBearing_ = 0.f;
};

} // namespace cl
