#pragma once
#include <ostream>

namespace arena {
// Prints the scene tree: one line per node with its path, whether it is active (self and
// in hierarchy) and its components with their state ("Label text=\"PLAY\"").
void DumpTree(std::ostream& out);
}  // namespace arena
