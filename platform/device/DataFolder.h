#pragma once
#include <string>

namespace engine {

// Where the game keeps what it stores: $XDG_DATA_HOME/penguin-shaft, else
// ~/.local/share/penguin-shaft. Not created here.
std::string DefaultDataFolder();

}  // namespace engine
