/*
 * Clears the parent captive's arrest flag on the first touch by a "Player" collider, whichever
 * callback reports it, then hides the cage through a physics-step routine.
 */
#include "match/offline/Cage.h"

#include <algorithm>

#include "match/offline/Captive.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"

namespace arena {

void Cage::OnCreate() {
  if (Node* parent = GetNode()->Parent()) captive = parent->GetComponent<Captive>();
}

void Cage::OnCollisionEnter(Collider& other) {
  if (other.GetNode()->CompareTag("Player")) Break();
}

// The cage's volume may be a trigger; a fighter walking in breaks it just the same.
void Cage::OnTriggerEnter(Collider& other) {
  if (other.GetNode()->CompareTag("Player")) Break();
}

void Cage::Break() {
  // Both callbacks can fire repeatedly for one fighter; the flag keeps a second Shrink from
  // starting.
  if (broken_) return;
  broken_ = true;
  if (Captive* c = captive.Get()) c->isArrested = false;
  StartRoutine(Shrink());
}

Routine Cage::Shrink() {
  float t = 0;
  while (t <= kShrinkSeconds) {
    const float k = std::clamp(t / kShrinkSeconds, 0.0f, 1.0f);
    // The factor applies to the already reduced scale, so it compounds: with 0.02 s steps the
    // factors are 1, 0.5 and 0.
    GetNode()->SetLocalScale(GetNode()->LocalScale() * (1.0f - k));
    co_await WaitPhysicsStep();
    t += Time::FixedDeltaTime();
  }
  GetNode()->SetActive(false);
}

}  // namespace arena
