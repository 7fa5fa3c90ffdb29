/*
 * Runs a pickup as a two-state cycle held in isReady. A pickup clears the flag and the timer, and
 * OnUpdate counts up and sets the flag again once maxTime has passed.
 */
#include "match/offline/SupportProp.h"

#include "fighters/Player.h"
#include "match/offline/OfflineDisplay.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/RectTransform.h"

namespace arena {

void SupportProp::OnStart() {
  time = maxTime;
  isReady = true;
  Node* canvas = GetNode()->FindChild("Canvas");
  bar = OfflineDisplay::FindRect(canvas, {0, 0, 0});
  OfflineDisplay::DrawBar(bar.Get(), 1);
  OfflineDisplay::MakeNonInteractive(canvas);
  // An ammo prop loses its trigger sphere here, and HandlePickUp refuses its type as well.
  if (type == Type::Ammo)
    if (Node* volume = GetNode()->GetChild(0))
      if (auto* sphere = volume->GetComponent<SphereCollider>()) Destroy(sphere);
}

void SupportProp::OnUpdate() {
  if (isReady) return;
  time += Time::DeltaTime();
  if (time <= maxTime)
    OfflineDisplay::DrawBar(bar.Get(), time / maxTime);
  else
    isReady = true;
}

void SupportProp::OnTriggerEnter(Collider& other) {
  Node* from = other.GetNode();
  if (!from->CompareTag("Player")) return;
  // The tagged collider may sit below the node that holds the Player, so the search goes upward.
  if (Player* fighter = from->GetComponentInParent<Player>()) HandlePickUp(*fighter);
}

void SupportProp::HandlePickUp(Player& fighter) {
  if (!isReady || type != Type::HP) return;
  if (fighter.isDeath || fighter.hp <= 0) return;  // a dead fighter picks nothing up
  if (fighter.hp >= fighter.maxHP) return;
  player = &fighter;
  fighter.hp = fighter.maxHP;
  fighter.armor = fighter.maxArmor;
  // Both are needed to start a recharge: OnUpdate counts only while isReady is false, and from
  // this zero.
  time = 0;
  isReady = false;
}

}  // namespace arena
