/*
 * Runs a portal in two phases chosen each frame by isDestroy: it produces zombie groups on a
 * timer, then settles its own destruction once. Damage from any source goes through TakeDamage and
 * HandleUI, which only raise the flag; the counting, effects and win check wait for the next
 * OnUpdate. The win check reads the flags of the portals in the match controller's list.
 */
#include "match/offline/Portal.h"

#include <algorithm>

#include "fighters/ExplosionEffect.h"
#include "fighters/Player.h"
#include "fighters/SoundGameplayManager.h"
#include "fighters/Weapon.h"
#include "match/GameManager.h"
#include "match/offline/OfflineDisplay.h"
#include "match/offline/OfflineRules.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "save/PrefsKeys.h"
#include "save/SaveData.h"

namespace arena {

void Portal::OnStart() {
  const int level = Prefs::GetInt(PrefsKeys::Level);
  maxTime = 75;
  maxZombie = OfflineRules::PortalGroupSize(level);
  hp = maxHP = OfflineRules::PortalHealth(level);
  Node* canvas = GetNode()->FindChild("Canvas");
  bar = OfflineDisplay::FindRect(canvas, {0, 0, 0});
  barCreateZombie = OfflineDisplay::FindRect(canvas, {0, 2, 0});
  hpText = OfflineDisplay::FindLabel(canvas, {0, 1});
  OfflineDisplay::DrawBar(bar.Get(), 1);
  OfflineDisplay::DrawBar(barCreateZombie.Get(), 1);
  OfflineDisplay::SetText(hpText.Get(), OfflineDisplay::HealthText(hp, maxHP));
  OfflineDisplay::MakeNonInteractive(canvas);
}

void Portal::OnUpdate() {
  if (!isDestroy)
    HandleProduction();
  else if (onceTime)
    HandleDestroyed();
}

void Portal::HandleProduction() {
  time += Time::DeltaTime();
  if (time >= maxTime) {
    if (GameManager* gm = GameManager::Instance) gm->CreateMultiZombie(maxZombie);
    if (SoundGameplayManager* s = SoundGameplayManager::Instance) s->PlayTeleportSound();
    // Reset before the bar is drawn, so the production fill drops to empty in the frame that
    // orders the group and then grows again.
    time = 0;
  }
  OfflineDisplay::DrawBar(barCreateZombie.Get(), time / maxTime);
}

void Portal::HandleDestroyed() {
  GameManager* gm = GameManager::Instance;
  Node* n = GetNode();
  if (gm) {
    gm->portalKilled += 1;
    OfflineDisplay::SetText(gm->rescuePortalText.Get(), TwoDigits(gm->portalKilled));
  }
  // The last child is hidden by position, so a child appended after it would be hidden in its
  // place.
  if (Node* last = n->GetChild(n->ChildCount() - 1)) last->SetActive(false);
  OfflineDisplay::PlayParticles(n, false);
  if (SoundGameplayManager* s = SoundGameplayManager::Instance) s->PlayExplosionSound(0);
  // The node lives on for the delay and keeps getting updates, which is why onceTime must be
  // cleared below; otherwise the portal would be counted and the bonus checked again each frame.
  Destroy(n, kRemoveDelay);
  if (gm) {
    // An empty reference counts as down, since portals destroyed earlier may already be removed.
    // This portal's own flag is set by now, so it does not block the win.
    const bool allDown = std::all_of(gm->listPortal.begin(), gm->listPortal.end(),
                                     [](const Ref<Portal>& p) { return !p || p->isDestroy; });
    if (allDown) {
      gm->money += kLevelBonus;
      gm->statusGame = GameManager::StatusGame::End;
      gm->isOfflineWin = true;
    }
  }
  onceTime = false;
}

void Portal::HandleUI() {
  // A blow of 50 on 30 health leaves -20, which becomes 0 here before the bar and label show it.
  if (hp <= 0) {
    hp = 0;
    isDestroy = true;
  }
  OfflineDisplay::DrawBar(bar.Get(), maxHP > 0 ? hp / maxHP : 0.0f);
  OfflineDisplay::SetText(hpText.Get(), OfflineDisplay::HealthText(hp, maxHP));
}

void Portal::TakeDamage(float damage) {
  hp -= damage;
  HandleUI();
}

void Portal::OnTriggerEnter(Collider& other) {
  Node* from = other.GetNode();
  if (auto* weapon = from->GetComponent<Weapon>())
    if (Player* owner = weapon->player.Get()) TakeDamage(owner->damageAttack);
  if (auto* explosion = from->GetComponent<ExplosionEffect>())
    if (Player* owner = explosion->player.Get()) TakeDamage(owner->damageAttack * kExplosionFactor);
}

}  // namespace arena
