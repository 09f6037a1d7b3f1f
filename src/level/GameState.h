#pragma once

namespace cl {

// The level's state, held in GameControllerScript::currentState.
enum class GameState {
    isObjective = 0,
    isControlSelection = 1,
    isWaitForStart = 2,
    isGamePlay = 3,
    isPause = 4,
    isLevelClear = 5,
    isGameOver = 6,
    isLoading = 7,
    isInCutscene = 8,
};

// Which variant of the chosen vehicle a level needs.
enum class VehicleType { Root = 0, Tow = 1, Luggage = 2, CarCarrier = 3, Learning = 4 };

} // namespace cl
