#pragma once
// Fades of a full-screen overlay image (the black curtain between scenes), as routines.
// FadeIn shows the overlay black and clears it over `seconds` of scaled time, then hides
// it; FadeOut shows it clear and darkens it to black, then calls `done` (load the next
// scene). While shown, the overlay takes touches, so nothing behind it can be pressed;
// a fade-in with Touches::PassThrough lets them through to what is appearing (a match
// that starts under the clearing curtain).
// A fade stops quietly when its overlay is destroyed; with no overlay FadeOut calls
// `done` at once.
#include <functional>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace arena {

class Image;

enum class Touches { Block, PassThrough };
Routine FadeIn(Ref<Image> overlay, float seconds, Touches touches = Touches::Block);
Routine FadeOut(Ref<Image> overlay, float seconds, std::function<void()> done);

}  // namespace arena
