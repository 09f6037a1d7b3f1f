#pragma once
#include <string>

#include "platform/core/TypeRegistry.h"

namespace cl {

// A general parking check on a trigger volume: the bay's entry, hold and exit rules, told to the
// scene through authored events instead of the level controller.
class VehicleParkingPoint : public Component {
public:
    bool reverseParking = false;
    float DelayTime = 0.f;
    std::string desiredTag;
    Event _OnParkingComplete;
    Event IncorrectParking;
    Event _OnParkingStart;
    Event _OnParkingFailed;

    // Run time.
    bool startTimer = false;
    float timer = 0.f;

    static void bind(Binder<VehicleParkingPoint>& b) { bindPoint(b); }

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

protected:
    template <class T>
    static void bindPoint(Binder<T>& b) {
        b.field("reverseParking", &T::reverseParking)
            .field("DelayTime", &T::DelayTime)
            .field("desiredTag", &T::desiredTag)
            .field("_OnParkingComplete", &T::_OnParkingComplete)
            .field("IncorrectParking", &T::IncorrectParking)
            .field("_OnParkingStart", &T::_OnParkingStart)
            .field("_OnParkingFailed", &T::_OnParkingFailed)
            .field("startTimer", &T::startTimer)
            .field("timer", &T::timer);
    }
    // Runs after _OnParkingComplete has been raised.
    virtual void completed() {}

private:
    bool tagged(const Collider& c) const;
};

} // namespace cl
