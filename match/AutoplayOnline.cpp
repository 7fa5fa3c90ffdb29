#include "match/AutoplayOnline.h"

#include "match/GameManager.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"

namespace arena {

void AutoplayOnline::OnUpdate() {
  GameManager* gm = GameManager::Instance;
  if (!gm || pressed_ || gm->statusNetwork != GameManager::StatusNetwork::Online) return;
  Node* screen = gm->endGameUI.Get();
  if (!screen || !screen->ActiveInHierarchy()) return;
  timeResult_ += Time::DeltaTime();
  if (timeResult_ < readSeconds) return;
  // The card's buttons: child 11 of the card (endGameUI 1/0/0/0), HOME first.
  Node* home = screen;
  for (int i : {1, 0, 0, 0, 11, 0}) home = home ? home->GetChild(i) : nullptr;
  if (Button* b = home ? home->GetComponent<Button>() : nullptr) {
    b->Click();
    pressed_ = true;
  }
}

}  // namespace arena
