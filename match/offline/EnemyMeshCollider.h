#pragma once
// A hit volume's receiver: on an enemy's body (tagged "Enemy") it hands the damage of a
// fighter's weapon or skill effect to the enemy; on a portal (tagged "Portal") it lowers
// the portal's health. A weapon deals its owner's damageAttack, a skill effect seven times
// its owner's damageSkill; a volume carrying both deals both.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace arena {

class Enemy;

class EnemyMeshCollider : public Component {
 public:
  static constexpr float kExplosionFactor = 7.0f;

  Ref<Enemy> enemy;  // the Enemy of the parent node; none on portals

  // Applies one blow of `damage` by the rule of this volume's tag.
  void ApplyDamage(float damage);

 protected:
  void OnCreate() override;
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace arena
