#pragma once
#include <cstdint>

// The game's states. The values are single bits so a set of states fits one mask.
enum class eGameState : int32_t {
    none = 0,
    mainMenu = 1,
    playing = 2,
    paused = 4,
    preEnd = 8,
    gameOver = 16,
    all = 32,
};

// The timed power modes a power-up starts.
enum class eGamePowerMode : int32_t {
    None = 0,
    JumpUpwards = 1,
    Reverse = 2,
    ChangeToLava = 3,
    IceCavePortal = 4,
};

// Names as logs and the runner print them; "none" for a value outside the enumeration.
const char* GameStateName(eGameState state);
const char* PowerModeName(eGamePowerMode mode);
