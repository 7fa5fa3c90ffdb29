#pragma once
// Marks a boss's skill object: the boss that owns it and the damage of its current strike
// (the boss writes its skill damage here when the skill fires).
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace arena {

class Enemy;

class Skill : public Component {
 public:
  Ref<Enemy> boss;  // set on the boss template
  float damage = 0;
};

}  // namespace arena
