#pragma once
namespace arena {
// Registers every scene and template of the game with the engine.
void RegisterContent();
}  // namespace arena
