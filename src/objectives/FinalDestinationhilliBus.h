#pragma once
#include "objectives/HoldBay.h"

namespace cl {

class Cutscene;

// A final bay held 5 s that stays in the level: the level clear always comes through a delayed
// call `invoketym` seconds after the hold, and with `isCutsceneRequired` the vehicle is first
// placed on `truckFinalPosition` and the closing cutscene plays.
class FinalDestinationhilliBus : public FinalBay {
public:
    Ref<Cutscene> cutscene;
    float invoketym = 0.f;
    bool isCutsceneRequired = false;
    Ref<GameObject> truckFinalPosition;
    Ref<GameObject> player;  // run time: the object tagged "Player" when the bay started

    static void bind(Binder<FinalDestinationhilliBus>& b);
    void Start() override;
    void nxtlvl() { levelClear(); }

protected:
    void completed() override;
};

} // namespace cl
