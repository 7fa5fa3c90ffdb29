/*
 * Keeps two positions per control in the preferences, a current and a default one, each as
 * separate X and Y floats under keys built from the control's name. Name() is the range check for
 * the calls that take a type.
 */
#include "settings/ControlPositions.h"

#include "platform/prefs/Prefs.h"
#include "save/PrefsKeys.h"

namespace arena {
namespace {
// Indexed by Type, so the order must match the enum. The names are part of the preference keys:
// renaming one loses the positions saved under it.
constexpr const char* kNames[ControlPositions::kCount] = {"Fire", "Reload", "Run", "Aim", "Jump"};
}

const char* ControlPositions::Name(int type) { return type >= 0 && type < kCount ? kNames[type] : nullptr; }

void ControlPositions::StoreCurrent(int type, glm::vec2 position) {
  const char* name = Name(type);
  if (!name) return;
  Prefs::SetFloat(PrefsKeys::CurrentControl(name, "X"), position.x);
  Prefs::SetFloat(PrefsKeys::CurrentControl(name, "Y"), position.y);
}

bool ControlPositions::StoredCurrent(int type, glm::vec2* position) {
  const char* name = Name(type);
  if (!name) return false;
  const glm::vec2 p{Prefs::GetFloat(PrefsKeys::CurrentControl(name, "X")),
                    Prefs::GetFloat(PrefsKeys::CurrentControl(name, "Y"))};
  // Only an exact (0, 0) means never placed; (0, 5) counts as a position. On false the caller's
  // variable is left untouched.
  if (p == glm::vec2(0.0f)) return false;
  *position = p;
  return true;
}

void ControlPositions::RecordDefault(int type, glm::vec2 position) {
  const char* name = Name(type);
  if (!name) return;
  Prefs::SetFloat(PrefsKeys::DefaultControl(name, "X"), position.x);
  Prefs::SetFloat(PrefsKeys::DefaultControl(name, "Y"), position.y);
}

// A control whose default was never recorded gets (0, 0) as its current position, which
// StoredCurrent then reports as never placed.
void ControlPositions::RestoreDefaults() {
  for (const char* name : kNames) {
    Prefs::SetFloat(PrefsKeys::CurrentControl(name, "X"), Prefs::GetFloat(PrefsKeys::DefaultControl(name, "X")));
    Prefs::SetFloat(PrefsKeys::CurrentControl(name, "Y"), Prefs::GetFloat(PrefsKeys::DefaultControl(name, "Y")));
  }
}

}  // namespace arena
