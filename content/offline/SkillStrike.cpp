/*
 * Looks the damage up on each call, so a positive skill value counts once set; without either
 * source it is 0.
 */
#include "content/offline/SkillStrike.h"

#include "fighters/Skill.h"
#include "match/offline/Enemy.h"

namespace arena {

float SkillStrike::StrikeDamage() const {
  if (const Skill* s = skill.Get(); s && s->damage > 0) return s->damage;
  if (const Enemy* e = boss.Get()) return e->damageSkill;
  return 0.0f;
}

}  // namespace arena
