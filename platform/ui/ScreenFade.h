#pragma once
// Fades of a full-screen overlay image (the black curtain between scenes), as routines.
// FadeIn shows the overlay black and clears it over `seconds` of scaled time, then hides
// it; FadeOut shows it clear and darkens it to black, then calls `done` (load the next
// scene). While shown, the overlay takes touches, so nothing behind it can be pressed.
// A fade stops quietly when its overlay is destroyed; with no overlay FadeOut calls
// `done` at once.
#include <functional>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace arena {

class Image;

Routine FadeIn(Ref<Image> overlay, float seconds);
Routine FadeOut(Ref<Image> overlay, float seconds, std::function<void()> done);

}  // namespace arena
