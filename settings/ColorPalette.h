#pragma once
// The colours that tell teams and health apart, in two palettes: the game's own (blue and
// red teams, a red health bar, a blue armor bar) and a colour-blind-safe one whose pairs
// differ in brightness as well as hue (blue and orange teams, a yellow health bar, a sky
// blue armor bar). The player's choice is the flag "ColorBlindPalette"; objects built
// after a change use the new colours.
#include <glm/glm.hpp>

namespace arena {

class ColorPalette {
 public:
  static bool ColorBlind();
  static void SetColorBlind(bool on);
  // Team 0 or 1 (other values: team 1's colour).
  static glm::vec4 Team(int team);
  static glm::vec3 TeamGlow(int team);
  static glm::vec4 Health();
  static glm::vec4 Armor();
};

}  // namespace arena
