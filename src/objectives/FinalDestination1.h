#pragma once
#include "objectives/HoldBay.h"

namespace cl {

// A final bay held 5 s: clears the level and removes itself. A failed reverse entry shows the
// bay's own wrong-way message until the vehicle leaves.
class FinalDestination1 : public FinalBay {
public:
    Ref<GameObject> msg;

    static void bind(Binder<FinalDestination1>& b);
    void Start() override { startChecks(); }

protected:
    void completed() override;
    void wrongWay() override;
    void leftBay() override;
};

// The same bay without the wrong-way message: a failed reverse entry is ignored.
class FinalDestinationCheck : public FinalBay {
public:
    static void bind(Binder<FinalDestinationCheck>& b);
    void Start() override { startChecks(); }

protected:
    void completed() override;
};

} // namespace cl
