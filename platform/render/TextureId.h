#pragma once
// A handle to a texture of the renderer. 0 means "no texture" (drawn as plain white).
// Ids are never reused, so a destroyed texture's id stays invalid for good.
#include <cstdint>

namespace arena {
using TextureId = uint32_t;
}  // namespace arena
