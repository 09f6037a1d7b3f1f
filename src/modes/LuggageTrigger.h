#pragma once
#include "platform/core/Event.h"
#include "platform/core/TypeRegistry.h"

namespace cl {

class Collider;
class GameControllerScript;

// A volume that catches fallen luggage: a piece entering it offers a rewind (the game freezes
// while the level is in play), then the authored event runs.
class LuggageTrigger : public Component {
public:
    Event _OnTriggerEnter;
    Ref<GameControllerScript> _controller;

    static void bind(Binder<LuggageTrigger>& b);
    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    // Despite its name it recognises luggage: the tag "Luggage".
    bool isPlayer(const Collider& other) const;
};

} // namespace cl
