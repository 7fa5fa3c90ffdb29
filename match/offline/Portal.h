#pragma once
// A gate of a Destroy level. Its health and group size grow with the stored level; every
// 75 s it orders a group of zombies from the match controller until the fighter destroys it.
// A destroyed portal is counted once, stops its effects and is removed 1.5 s later; the last
// one of the level pays 50 and wins.
//
// Display: "Canvas" c0/c0/c0 is the health fill, c0/c2/c0 the production fill, c0/c1 the
// "hp/maxHP" label. Its own trigger takes weapon blows (the owner's damageAttack) and skill
// effects (ten times the owner's damageAttack).
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace arena {

class RectTransform;
class Label;

class Portal : public Component {
 public:
  static constexpr float kExplosionFactor = 10.0f;
  static constexpr float kRemoveDelay = 1.5f;
  static constexpr int kLevelBonus = 50;

  float hp = 10000, maxHP = 10000;
  Ref<RectTransform> bar;
  Ref<Label> hpText;
  Ref<RectTransform> barCreateZombie;
  bool isDestroy = false;
  int maxZombie = 3;  // zombies per group
  float time = 0, maxTime = 30;
  bool onceTime = true;

  // Clamps the health at 0 (destroyed then) and redraws the health fill and label.
  void HandleUI();
  // Lowers the health by `damage` and redraws.
  void TakeDamage(float damage);

 protected:
  void OnStart() override;
  void OnUpdate() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  void HandleProduction();
  void HandleDestroyed();
};

}  // namespace arena
