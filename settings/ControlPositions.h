#pragma once
// Where the player put the five movable thumb controls. Each control has a current
// position (written while it is dragged in the layout editor) and a default position (the
// authored layout, recorded when the editor is built); both are the control's anchored
// position inside its parent, in interface units. A control whose current position reads
// (0, 0) was never placed and keeps its authored place.
//
// The fighting interface maps them as follows: Fire is the normal attack, Reload the skill
// attack (it recharges), Run the run control, Aim the pair of turn buttons (moved as one,
// keyed by the left one) and Jump the shield.
#include <glm/glm.hpp>

namespace arena {

class ControlPositions {
 public:
  enum class Type { Fire = 0, Reload = 1, Run = 2, Aim = 3, Jump = 4 };
  static constexpr int kCount = 5;

  // "Fire", "Reload", "Run", "Aim", "Jump"; nullptr outside 0-4.
  static const char* Name(int type);
  // Stores a current position (a type outside 0-4 stores nothing).
  static void StoreCurrent(int type, glm::vec2 position);
  // The stored current position, or false when the control was never placed.
  static bool StoredCurrent(int type, glm::vec2* position);
  // Records the authored position of a control as its default.
  static void RecordDefault(int type, glm::vec2 position);
  // Copies every default position over the current one, Fire to Jump, X before Y (a
  // default never recorded reads 0.0).
  static void RestoreDefaults();
};

}  // namespace arena
