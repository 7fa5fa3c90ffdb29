/*
 * Answers colour queries from one of two constant palettes. Each query goes through Current(),
 * which reads the stored flag again, so a switch takes effect at the next call with no cache to
 * refresh. Code that keeps a returned colour has to ask again to see the change.
 */
#include "settings/ColorPalette.h"

#include "platform/prefs/Prefs.h"
#include "save/PrefsKeys.h"
#include "save/SaveData.h"

namespace arena {
namespace {
// The tables below fill these fields by position, so reordering them would silently swap colours.
// Glow colours carry no alpha.
struct Palette {
  glm::vec4 team0, team1;
  glm::vec3 glow0, glow1;
  glm::vec4 health, armor;
};
constexpr Palette kStandard{{0.2f, 0.5f, 1.0f, 0.8f}, {1.0f, 0.25f, 0.2f, 0.8f}, {0.1f, 0.2f, 0.5f},
                            {0.5f, 0.1f, 0.1f},       {0.9f, 0.2f, 0.2f, 1.0f},  {0.3f, 0.6f, 1.0f, 1.0f}};
constexpr Palette kColorBlind{{0.0f, 0.45f, 0.70f, 0.8f}, {0.90f, 0.62f, 0.0f, 0.8f},  {0.0f, 0.18f, 0.35f},
                              {0.45f, 0.30f, 0.0f},       {0.94f, 0.89f, 0.26f, 1.0f}, {0.34f, 0.71f, 0.91f, 1.0f}};
const Palette& Current() { return ColorPalette::ColorBlind() ? kColorBlind : kStandard; }
}  // namespace

bool ColorPalette::ColorBlind() { return SaveData::IsFlagSet(PrefsKeys::ColorBlindPalette); }

void ColorPalette::SetColorBlind(bool on) {
  if (on)
    SaveData::SetFlag(PrefsKeys::ColorBlindPalette);
  else
    Prefs::SetString(PrefsKeys::ColorBlindPalette, "");
}

// Only 0 selects the first team, here and in TeamGlow, so a negative or larger number is not an
// error.
glm::vec4 ColorPalette::Team(int team) { return team == 0 ? Current().team0 : Current().team1; }
glm::vec3 ColorPalette::TeamGlow(int team) { return team == 0 ? Current().glow0 : Current().glow1; }
glm::vec4 ColorPalette::Health() { return Current().health; }
glm::vec4 ColorPalette::Armor() { return Current().armor; }

}  // namespace arena
