/*
 * Drives a captive through three phases held in two flags: arrested, following and rescued. The
 * update does nothing until the cage clears isArrested; its first free frame then binds the
 * fighter, and later frames steer the agent at intervals. Entering the rescue zone updates the
 * match totals and sets isDisable, which halts the update for good.
 */
#include "match/offline/Captive.h"

#include "fighters/Player.h"
#include "match/GameManager.h"
#include "match/offline/OfflineAgent.h"
#include "match/offline/OfflineDisplay.h"
#include "platform/anim/Animator.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Label.h"
#include "save/SaveData.h"

namespace arena {

void Captive::OnStart() {
  myTransform = GetNode();
  animator = GetComponent<Animator>();
  navAgent = OfflineAgent::Find(GetNode());
  if (Animator* a = animator.Get()) {
    a->SetInteger("WeaponType_int", 0);
    a->SetInteger("Animation_int", kCagedPose);
    a->SetFloat("Head_Horizontal_f", 0);
  }
  if (Node* holder = GetNode()->GetChild(2)) OfflineDisplay::MakeNonInteractive(holder->FindChild("Canvas"));
}

void Captive::OnActivate() {
  if (!IsStarted()) return;  // the start binds and poses it the first time
  if (Animator* a = animator.Get()) {
    a->SetInteger("WeaponType_int", 0);
    a->SetFloat("Head_Horizontal_f", 0);
    if (isArrested || isDisable) a->SetInteger("Animation_int", kCagedPose);
  }
}

void Captive::OnUpdate() {
  if (isArrested || isDisable) return;
  Animator* a = animator.Get();
  // Runs once, on the first free frame. The fighter is looked up only here, so it must be
  // registered with the manager before the cage breaks.
  if (onceTime) {
    GameManager* gm = GameManager::Instance;
    if (gm)
      if (Player* fighter = gm->mainPlayer.Get()) target = fighter->GetNode();
    if (a) a->SetInteger("Animation_int", 0);
    if (gm)
      if (Node* hint = OfflineDisplay::ChildAt(gm->offlineUI.Get(), {4, 2})) hint->SetActive(true);
    onceTime = false;
    return;
  }
  time += Time::DeltaTime();
  if (time < 1) return;
  // Only whole decisions are spaced out: between them the agent keeps walking to the last
  // destination, which can be up to a second old.
  time = 0;
  Node* follow = target.Get();
  if (!follow) return;
  if (glm::distance(follow->Position(), GetNode()->Position()) <= kStandDistance) {
    Stop();
    if (a) a->SetFloat("Speed_f", 0);
  } else {
    OfflineAgent::SetDestination(GetNode(), follow->Position());
    OfflineAgent::SetSpeed(GetNode(), kFollowSpeed);
    if (a) a->SetFloat("Speed_f", 0.3f);
  }
}

void Captive::OnTriggerEnter(Collider& other) {
  if (other.GetNode()->CompareTag("Helicopter")) HandleRescued();
}

void Captive::HandleRescued() {
  if (isDisable) return;  // counted once, even if it touches the zone again
  if (GameManager* gm = GameManager::Instance) {
    gm->countRescue += 1;
    OfflineDisplay::SetText(gm->rescuePortalText.Get(), TwoDigits(gm->countRescue));
    gm->money += kRescueMoney;
    // The count rises by one per captive, so equality is met exactly once, by the last: with
    // maxRescue 3, at the third rescue.
    if (gm->countRescue == gm->maxRescue) {
      gm->statusGame = GameManager::StatusGame::End;
      gm->isOfflineWin = true;
    }
  }
  if (Animator* a = animator.Get()) {
    a->SetInteger("Animation_int", kCagedPose);
    a->SetFloat("Speed_f", 0);
  }
  Stop();
  // Set last, because the guard at the top would otherwise skip the counting.
  isDisable = true;
}

void Captive::Stop() {
  // Aiming at its own position first replaces the old destination, so no walk to the fighter is
  // left over.
  OfflineAgent::SetDestination(GetNode(), GetNode()->Position());
  OfflineAgent::Stop(GetNode());
}

}  // namespace arena
