/*
 * Maps each enumerator to a fixed name through a switch without a default; the return after the
 * switch catches values outside the enumeration.
 */
#include "game/core/GameEnums.h"

// Names single states only: a mask such as playing and paused together, 2 + 4 = 6, matches no case
// and gives "none".
const char* GameStateName(eGameState state) {
    switch (state) {
        case eGameState::none: return "none";
        case eGameState::mainMenu: return "mainMenu";
        case eGameState::playing: return "playing";
        case eGameState::paused: return "paused";
        case eGameState::preEnd: return "preEnd";
        case eGameState::gameOver: return "gameOver";
        case eGameState::all: return "all";
    }
    return "none";
}

const char* PowerModeName(eGamePowerMode mode) {
    switch (mode) {
        case eGamePowerMode::None: return "None";
        case eGamePowerMode::JumpUpwards: return "JumpUpwards";
        case eGamePowerMode::Reverse: return "Reverse";
        case eGamePowerMode::ChangeToLava: return "ChangeToLava";
        case eGamePowerMode::IceCavePortal: return "IceCavePortal";
    }
    return "None";
}
