#pragma once
// The main fighter's own health and armor as a bar on the screen, offline and online.
//
// Offline the health row fills by hp / maxHP and reads "hp/maxHP", the armor row fills by
// armor / maxArmor and reads the same way (each truncated to a whole number). Online one hit
// kills, so the health row is full while the fighter lives ("ONE HIT") and empty while it is
// down ("DOWN"), and the second row shows the protection left: the shield's 3 s while it is
// up, else the spawn protection's 6 s ("SHIELD" or "SAFE"), empty when neither holds.
// The whole bar hides while there is no main fighter.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace arena {

class Player;

class PlayerHud : public Component {
 public:
  Ref<Node> group;       // shown while a main fighter exists
  Ref<Node> healthFill;  // its width is fullWidth × the share
  Ref<Node> healthText;  // a label
  Ref<Node> armorFill;
  Ref<Node> armorText;
  Ref<Node> armorCaption;  // "ARMOR" offline, "SHIELD"/"SAFE" online
  float fullWidth = 100.0f;
  float healthHeight = 40.0f, armorHeight = 28.0f;

  // What the bar shows for this fighter (the shares 0-1 and the texts).
  struct Reading {
    float health = 0, armor = 0;
    std::string healthText, armorText, armorCaption;
  };
  static Reading Read(const Player& fighter, bool online);

 protected:
  void OnUpdate() override;

 private:
  void Show(const Reading& r);
  std::string shownHealth_, shownArmor_, shownCaption_;
  float shownHealthShare_ = -1, shownArmorShare_ = -1;
};

}  // namespace arena
