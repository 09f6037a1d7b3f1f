#pragma once
#include <string>

#include "platform/core/TypeRegistry.h"

namespace cl {

class Cutscene;
class GameControllerScript;

// The level's parking bay, on a trigger volume: the player's vehicle enters (backwards where
// `reverseParking` asks for it) and stays `timeToClear` seconds of game time, and the level is
// cleared, at once or after a closing cutscene. Holding is only being inside: no speed or
// alignment test beyond the entry direction. The bay never latches; every completed hold reports
// the level clear again.
class FinalDestination : public Component {
public:
    bool reverseParking = false;
    float timeToClear = 5.f;
    Ref<Cutscene> cutscene;
    std::string desiredTag = "Player";
    float invoketym = 0.f;
    bool isCutsceneRequired = false;
    Ref<GameObject> truckFinalPosition;
    Ref<GameControllerScript> gameManagerScript;
    Event _OnParkingComplete;

    // Run time.
    bool startTimer = false;
    float timer = 0.f;
    Ref<GameObject> player;

    static void bind(Binder<FinalDestination>& b);

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    // Delayed calls by name.
    void DelayedStart();
    void nxtlvl();

private:
    bool tagged(const Collider& c) const;
    void complete();
    void note(const std::string& what);
};

} // namespace cl
