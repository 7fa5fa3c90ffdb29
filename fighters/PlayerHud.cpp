/*
 * Each update runs in two steps: Read turns the main fighter's state into shares and texts without
 * touching the screen, then Show pushes to the nodes just what differs from the values last shown.
 * The match is looked up afresh every time, and a missing match counts as having no main fighter.
 */
#include "fighters/PlayerHud.h"

#include "fighters/FighterMatch.h"
#include "fighters/FighterPlatform.h"
#include "fighters/FighterRules.h"
#include "fighters/Player.h"
#include "platform/core/Node.h"

namespace arena {
namespace {
std::string Whole(float value) { return std::to_string(static_cast<int>(value)); }
// A maximum of zero or less gives an empty bar instead of a division by zero.
float Share(float value, float maximum) { return maximum > 0 ? FighterRules::Clamp01(value / maximum) : 0.0f; }
}  // namespace

PlayerHud::Reading PlayerHud::Read(const Player& p, bool online) {
  Reading r;
  if (!online) {
    const float hp = p.hp > 0 ? p.hp : 0.0f, armor = p.armor > 0 ? p.armor : 0.0f;
    r.health = Share(hp, p.maxHP);
    r.healthText = Whole(hp) + "/" + Whole(p.maxHP);
    r.armor = Share(armor, p.maxArmor);
    r.armorText = Whole(armor) + "/" + Whole(p.maxArmor);
    r.armorCaption = "ARMOR";
    return r;
  }
  const bool down = p.isDeath;
  r.health = down ? 0.0f : 1.0f;
  r.healthText = down ? "DOWN" : "ONE HIT";
  if (!down && p.isDefenseEffect) {
    // The timer holds time already used, so the share is inverted: 1 s into a 3 s shield leaves 1
    // - 1/3, about 0.67 of the width.
    r.armor = 1.0f - Share(p.timeDefenseEffect, Player::kShieldDuration);
    r.armorCaption = "SHIELD";
  } else if (!down && p.isImmortal) {
    r.armor = 1.0f - Share(p.timeImmortal, Player::kSpawnProtection);
    r.armorCaption = "SAFE";
  } else {
    r.armorCaption = "SHIELD";
  }
  return r;
}

void PlayerHud::OnUpdate() {
  FighterMatch* match = FighterMatch::Instance;
  Player* main = match ? match->mainPlayer.Get() : nullptr;
  // Must come before the early return, or the bar would stay visible once the fighter is gone.
  if (Node* g = group.Get(); g && g->ActiveSelf() != (main != nullptr)) g->SetActive(main != nullptr);
  if (!main) return;
  Show(Read(*main, match->statusNetwork == FighterMatch::StatusNetwork::Online));
}

void PlayerHud::Show(const Reading& r) {
  // The remembered share starts at -1, which Read does not produce, so the first call sets the
  // width.
  if (r.health != shownHealthShare_) {
    FighterPlatform::SetSize(healthFill.Get(), fullWidth * r.health, healthHeight);
    shownHealthShare_ = r.health;
  }
  if (r.armor != shownArmorShare_) {
    FighterPlatform::SetSize(armorFill.Get(), fullWidth * r.armor, armorHeight);
    shownArmorShare_ = r.armor;
  }
  if (r.healthText != shownHealth_) FighterPlatform::SetText(healthText.Get(), shownHealth_ = r.healthText);
  if (r.armorText != shownArmor_) FighterPlatform::SetText(armorText.Get(), shownArmor_ = r.armorText);
  if (r.armorCaption != shownCaption_) FighterPlatform::SetText(armorCaption.Get(), shownCaption_ = r.armorCaption);
}

}  // namespace arena
