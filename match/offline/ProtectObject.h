#pragma once
// An object the zombies of a Protect level besiege. Its health depends on the stored level;
// each "AttackBox" that enters its trigger takes its enemy's damageAttack. At 0 health the
// wreck (last child) replaces the intact model (the two children before it), and when every
// protect object of the level is down the level is lost.
//
// Display: "Canvas" c0/c0/c0 is the health fill, c0/c1 the "hp/maxHP" label. Its marker on
// the Protect panel is offline-panel child 5, its child `id`, that child's child 2, child 0.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace arena {

class RectTransform;
class Label;

class ProtectObject : public Component {
 public:
  int id = 0;  // 0-4, authored: which marker of the Protect panel is this object's
  float hp = 0, maxHP = 0;
  Ref<RectTransform> bar;
  Ref<Label> hpText;
  bool isDestroy = false;
  bool onceTime = true;

  // Takes one strike (never below 0 health), then handles destruction and redraws.
  void TakeStrike(float damage);

 protected:
  void OnStart() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  void HandleDestroy();
  void Redraw();
};

}  // namespace arena
