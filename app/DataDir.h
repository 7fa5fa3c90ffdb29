#pragma once
#include <string>

namespace arena {
// The folder of the player's saved data: $XDG_DATA_HOME/arena, else ~/.local/share/arena
// (where the platform layer keeps application data on Linux).
std::string DefaultDataDir();
}  // namespace arena
