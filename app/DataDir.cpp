/*
 * Takes the first variable that is set and not empty, otherwise a folder relative to the working
 * directory.
 */
#include "app/DataDir.h"

#include <cstdlib>

namespace arena {
std::string DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/arena";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/arena";
  return "arena-data";
}
}  // namespace arena
