/*
 * Takes enemy strikes on a besieged object and decides the loss of the level. A trigger contact is
 * traced to its enemy, TakeStrike lowers the health, HandleDestroy settles a fall to 0 within the
 * same call, and Redraw then shows the result both over the object and on the panel marker.
 */
#include "match/offline/ProtectObject.h"

#include <algorithm>

#include "match/GameManager.h"
#include "match/offline/Enemy.h"
#include "match/offline/OfflineDisplay.h"
#include "match/offline/OfflineRules.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "save/PrefsKeys.h"

namespace arena {

void ProtectObject::OnStart() {
  hp = maxHP = OfflineRules::ProtectObjectHealth(Prefs::GetInt(PrefsKeys::Level));
  Node* canvas = GetNode()->FindChild("Canvas");
  bar = OfflineDisplay::FindRect(canvas, {0, 0, 0});
  hpText = OfflineDisplay::FindLabel(canvas, {0, 1});
  Redraw();
  // The authored blocker only keeps the arena's walkable area off the object while the
  // navigation mesh is built; the object itself takes the strikes.
  if (Node* blocker = GetNode()->FindChild("BoxCollider")) Destroy(blocker);
  OfflineDisplay::MakeNonInteractive(canvas);
}

void ProtectObject::OnTriggerEnter(Collider& other) {
  Node* box = other.GetNode();
  if (!box->CompareTag("AttackBox")) return;
  // The strike box hangs directly under its enemy, so the Enemy is sought exactly one level up; a
  // box nested deeper would deal nothing.
  Node* owner = box->Parent();
  Enemy* enemy = owner ? owner->GetComponent<Enemy>() : nullptr;
  if (enemy) TakeStrike(enemy->damageAttack);
}

void ProtectObject::TakeStrike(float damage) {
  hp = std::max(0.0f, hp - damage);
  HandleDestroy();
  Redraw();
}

void ProtectObject::HandleDestroy() {
  // Strikes that land after destruction stop here, so the model swap and the loss check run once.
  if (hp > 0 || !onceTime) return;
  // Must be set before the list is checked below, or this object would still count as standing and
  // the last loss would go unnoticed.
  isDestroy = true;
  Node* n = GetNode();
  const int last = n->ChildCount() - 1;
  if (Node* wreck = n->GetChild(last)) wreck->SetActive(true);
  // Positions are counted from the end: with six children the wreck is child 5 and the intact
  // parts are 4 and 3.
  for (int i : {last - 1, last - 2})
    if (Node* intact = n->GetChild(i)) intact->SetActive(false);
  hp = 0;
  if (GameManager* gm = GameManager::Instance) {
    const bool allDown = std::all_of(gm->listProtectObject.begin(), gm->listProtectObject.end(),
                                     [](const Ref<ProtectObject>& p) { return !p || p->isDestroy; });
    if (allDown) {
      gm->statusGame = GameManager::StatusGame::End;
      gm->isOfflineWin = false;
    }
  }
  onceTime = false;
}

void ProtectObject::Redraw() {
  const float fraction = maxHP > 0 ? hp / maxHP : 0.0f;
  OfflineDisplay::DrawBar(bar.Get(), fraction);
  OfflineDisplay::SetText(hpText.Get(), OfflineDisplay::HealthText(hp, maxHP));
  // For id 2 the path is {5, 2, 2, 0}. OnStart also comes through here, so the marker is filled
  // before the first strike.
  if (GameManager* gm = GameManager::Instance)
    OfflineDisplay::DrawBar(OfflineDisplay::FindRect(gm->offlineUI.Get(), {5, id, 2, 0}), fraction);
}

}  // namespace arena
