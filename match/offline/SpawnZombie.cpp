/*
 * Draws a spawn point's remaining share. Nothing here changes the counters, so code that does must
 * call UpdateUI for the bar to follow.
 */
#include "match/offline/SpawnZombie.h"

#include "match/GameManager.h"
#include "match/offline/OfflineDisplay.h"
#include "platform/ui/RectTransform.h"

namespace arena {

void SpawnZombie::OnCreate() {
  Node* display = GetNode()->GetChild(0);
  Node* canvas = display ? display->FindChild("Canvas") : nullptr;
  bar = OfflineDisplay::FindRect(canvas, {0, 0, 0});
  OfflineDisplay::MakeNonInteractive(canvas);
}

void SpawnZombie::OnStart() {
  GameManager* gm = GameManager::Instance;
  if (gm && gm->typeOffline == GameManager::TypeOffline::Survival) return;
  UpdateUI();
}

void SpawnZombie::UpdateUI() {
  // A spawn point with no share yet shows a full bar.
  const float spent = maxSize > 0 ? zombieSpawned / maxSize : 0.0f;
  // With 3 of 12 created, spent is 0.25 and the bar is 911.25 wide.
  OfflineDisplay::DrawBar(bar.Get(), 1.0f - spent);
}

}  // namespace arena
