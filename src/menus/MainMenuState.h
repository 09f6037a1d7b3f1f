#pragma once

namespace cl {

// The screen the main menu shows; each value has its own full-screen canvas.
enum class MainMenuState : int {
    PlayScreen = 0,
    SettingsScreen = 1,
    LevelSelectionScreen = 2,
    VehicleSelectionScreen = 3,
    LoadingScreen = 4,
};

} // namespace cl
