#pragma once
// Sits on the parent of a boss skill volume tagged "AttackBox" whose parent is not the boss
// itself (the burst of Boss4, the area drop of Boss5), so the fighter it strikes finds the
// damage there: the skill's damage once the boss has written it, else the boss's skill
// damage.
#include "fighters/EnemyStrikeSource.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace arena {

class Enemy;
class Skill;

class SkillStrike : public Component, public EnemyStrikeSource {
 public:
  Ref<Skill> skill;
  Ref<Enemy> boss;
  float StrikeDamage() const override;
};

}  // namespace arena
