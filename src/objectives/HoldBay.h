#pragma once
#include <string>
#include <vector>

#include "platform/core/TypeRegistry.h"

namespace cl {

class Collider;
class GameControllerScript;

// What the destination variants share: a trigger volume the player's vehicle enters to start a
// hold, an exit that cancels it, a per-frame hold timer in scaled game time, and a parking sign
// over the bay that follows the hold (checked every second from 5 s after the start), hiding the
// bay's markers once a hold has been seen. The variants decide which entries count and what
// completing does.
class HoldBay : public Component {
public:
    Ref<GameObject> parkingSign;
    bool reverseParking = false;
    std::vector<Ref<GameObject>> upDownCubes;
    bool startTimer = false;
    float timer = 0.f;

    void CheckParking();
    void Update() override;

protected:
    template <class T>
    static void bindHold(Binder<T>& b) {
        b.field("parkingSign", &T::parkingSign)
            .field("reverseParking", &T::reverseParking)
            .field("upDownCubes", &T::upDownCubes)
            .field("startTimer", &T::startTimer)
            .field("timer", &T::timer);
        b.op("CheckParking", &T::CheckParking);
    }
    void startChecks() { InvokeRepeating("CheckParking", 5.f, 1.f); }
    void resetHold() {
        startTimer = false;
        timer = 0.f;
    }
    // The reverse-entry test, with the angle logged as the bays log it; true when it passes.
    bool reverseEntryOk(const Collider& other);
    virtual float holdSeconds() const = 0;
    virtual void completed() = 0;
};

// The three final bays with a fixed 5 s hold: entries by `desiredTag`, the reverse-entry test
// when asked, the parking chime on a valid entry.
class FinalBay : public HoldBay {
public:
    std::string desiredTag;
    Ref<GameControllerScript> gameManagerScript;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

protected:
    template <class T>
    static void bindFinal(Binder<T>& b) {
        bindHold(b);
        b.field("desiredTag", &T::desiredTag).field("gameManagerScript", &T::gameManagerScript);
    }
    float holdSeconds() const override { return 5.f; }
    bool tagged(const Collider& c) const;
    void levelClear();
    // Completion of the bays that remove themselves: gone from the level, the level cleared.
    void finishAndLeave();
    virtual void wrongWay() {}
    virtual void leftBay() {}
};

} // namespace cl
