#pragma once
// A moment of an animation state that calls a named handler: "at 35 % of the swing, open
// the weapon's hit volume". The handler receives the event, so one handler can take a
// number (a push force) or a word from the authored data.
#include <string>

namespace arena {

struct AnimationEvent {
  float time = 0.0f;     // normalized time of the state, clamped to [0, 1]
  std::string function;  // name of the handler to call
  float floatParameter = 0.0f;
  int intParameter = 0;
  std::string stringParameter;
};

}  // namespace arena
