// The offline side of the match controller: the enemy stream with its bosses, the survival
// waves, the match clock and the hit-spark pool.
#include <algorithm>
#include <cmath>

#include "match/GameManager.h"
#include "match/offline/Enemy.h"
#include "match/offline/OfflineDisplay.h"
#include "match/offline/SpawnZombie.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/Label.h"
#include "save/SaveData.h"

namespace arena {

namespace {
// Next index of a list used in turn.
int Advance(int index, size_t size) { return size == 0 ? 0 : (index + 1) % static_cast<int>(size); }
}  // namespace

// Negative time counts as zero and fractions are cut off: 125.9 becomes 125 and gives "02:05".
// Minutes do not roll over into hours, so 3600 seconds read "60:00".
std::string GameManager::FormatClock(float seconds) {
  const int whole = static_cast<int>(std::floor(std::max(0.0f, seconds)));
  return TwoDigits(whole / 60) + ":" + TwoDigits(whole % 60);
}

void GameManager::UpdateOfflineClock() {
  timePlayingGameOffline += Time::DeltaTime();
  if (Label* clock = timeGameplayText.Get()) {
    // The text changes once a second while this runs per frame, so the label is written just when
    // the text differs.
    const std::string text = FormatClock(timePlayingGameOffline);
    if (clock->Text() != text) clock->SetText(text);
  }
}

void GameManager::StartOfflineStream(int size) {
  if (openingDelayOffline > 0)
    StartRoutine(HandleOpening(size));
  else
    CreateMultiZombie(size);
}

Routine GameManager::HandleOpening(int size) {
  SetStatusText("READY!");
  co_await WaitSeconds(openingDelayOffline);
  // The match can end while the routine waits, so the status is looked at again after both waits
  // before anything is shown or spawned.
  if (statusGame == StatusGame::End) co_return;
  SetStatusText("GO!");
  CreateMultiZombie(size);
  co_await WaitSeconds(kGoShown);
  if (statusGame != StatusGame::End) HideStatusBanner();
}

void GameManager::CreateMultiZombie(int size) {
  if (statusGame != StatusGame::End) StartRoutine(HandleCreateZombie(size));
}

// Spawns one enemy a second. The loop tests the status before each one, so a stream already
// running stops by itself when the match ends.
Routine GameManager::HandleCreateZombie(int size) {
  for (int i = 0; i < size && statusGame != StatusGame::End; ++i) {
    if (typeOffline == TypeOffline::Survival)
      CreateZombieSurvivalMode();
    else
      CreateZombieLevelMode();
    co_await WaitSeconds(1.0f);
  }
}

// Once the match has ended (its end sequence has begun) nothing new arrives.
void GameManager::CreateEnemyAt(const std::string& name, int spawnIndex, Node** created) {
  *created = nullptr;
  if (statusGame == StatusGame::End) return;
  // Callers pass their running spawn index. One outside the list creates nothing and leaves
  // *created null, which they must allow for.
  if (spawnIndex < 0 || spawnIndex >= static_cast<int>(listPositionSpawn.size())) return;
  const SpawnPoint& point = listPositionSpawn[spawnIndex];
  Node* n = Scene::Instantiate(name, point.position, glm::quat(1, 0, 0, 0));
  if (!n) return;
  n->SetEulerAngles(point.eulerAngles);
  *created = n;
}

// Takes the bosses in turn. Resetting countZombieSpawnToSpawnBoss makes the next boss wait for a
// full interval of ordinary enemies, and countBossSpawn is what stops the bosses at their limit.
void GameManager::CreateBossAt(int spawnIndex) {
  if (listBoss.empty()) return;
  Node* boss = nullptr;
  CreateEnemyAt(listBoss[countIDBoss % listBoss.size()], spawnIndex, &boss);
  countIDBoss = Advance(countIDBoss, listBoss.size());
  countZombieSpawnToSpawnBoss = 0;
  countBossSpawn += 1;
}

void GameManager::CreateZombieLevelMode() {
  if (listZombie.empty() || listPositionSpawn.empty()) return;
  Node* zombie = nullptr;
  CreateEnemyAt(listZombie[countIDZombie % listZombie.size()], countIDSpawn, &zombie);
  countZombieSpawnToSpawnBoss += 1;
  // Protected objects are dealt out in turn, one per step, and the turn moves on even when no
  // Enemy took the object.
  if (!listProtectObject.empty()) {
    if (Enemy* e = zombie ? zombie->GetComponent<Enemy>() : nullptr)
      e->protectObject = listProtectObject[countIDProtectObject % listProtectObject.size()];
    countIDProtectObject = Advance(countIDProtectObject, listProtectObject.size());
  }
  countIDZombie = Advance(countIDZombie, listZombie.size());
  // The spawner shares its index with the spawn point just used, so it must be counted before
  // countIDSpawn advances.
  if (countIDSpawn < static_cast<int>(listSpawnZombie.size()))
    if (SpawnZombie* spawner = listSpawnZombie[countIDSpawn].Get()) {
      spawner->zombieSpawned += 1;
      spawner->UpdateUI();
    }
  countIDSpawn = Advance(countIDSpawn, listPositionSpawn.size());
  // Spreads the bosses evenly through the stream. With maxZombie 30 and maxBoss 2 the interval is
  // 30 / 3 = 10: a boss follows the 10th and the 20th enemy, then countBossSpawn equals maxBoss
  // and no more come. The boss uses the next spawn point, not the one just taken.
  if (countBossSpawn == maxBoss || countZombieSpawnToSpawnBoss < maxZombie / (maxBoss + 1)) return;
  CreateBossAt(countIDSpawn);
}

void GameManager::CreateZombieSurvivalMode() {
  if (listZombie.empty() || listPositionSpawn.empty()) return;
  Node* zombie = nullptr;
  CreateEnemyAt(listZombie[countIDZombie % listZombie.size()], countIDSpawn, &zombie);
  countZombieSpawnToSpawnBoss += 1;
  countIDZombie = Advance(countIDZombie, listZombie.size());
  countIDSpawn = Advance(countIDSpawn, listPositionSpawn.size());
  // Same spacing as in level mode, but with the numbers of the current wave: 15 enemies and 1 boss
  // give 15 / 2 = 7, so the boss follows the seventh enemy.
  if (countBossSpawn == maxBossInAWave || countZombieSpawnToSpawnBoss < maxZombieInAWave / (maxBossInAWave + 1)) return;
  CreateBossAt(countIDSpawn);
}

void GameManager::HandleWave() {
  if (typeOffline != TypeOffline::Survival || statusGame == StatusGame::End) return;
  // maxZombie is the running total over the waves, as is the kill count it is compared with. At a
  // total of 15 the next wave is due from 12 kills, before the last enemies have fallen.
  if (zombieKilled >= maxZombie * 80 / 100) currentWave += 1;
  if (currentWave == tempCurrentWave) return;
  // Wave 1 has 15 enemies, wave 2 has 20. The bosses follow the new total: below 20 there is 1, at
  // 35 still 35 / 20 = 1, at 85 there are 4, which is the cap.
  maxZombieInAWave = currentWave * 5 + 10;
  maxZombie += maxZombieInAWave;
  maxBossInAWave = maxZombie < 20 ? 1 : std::min(maxZombie / 20, 4);
  maxBoss += maxBossInAWave;
  OfflineDisplay::SetText(maxZombieKilledText.Get(), TwoDigits(maxZombie));
  OfflineDisplay::SetText(maxBossKilledText.Get(), TwoDigits(maxBoss));
  // The boss spacing starts afresh, since the survival spawner compares these two counters with
  // per-wave limits.
  countZombieSpawnToSpawnBoss = 0;
  countBossSpawn = 0;
  StartRoutine(HandleCreateZombie(maxZombieInAWave));
  // Remembers the wave as started, so that later calls return early until currentWave moves again.
  tempCurrentWave = currentWave;
}

void GameManager::CreateEffectHit(Node* positionSpawn) {
  if (!positionSpawn) return;
  // Effects hang under the node they were shown on and can be destroyed along with it, so empty
  // references are dropped before the search.
  std::erase_if(listEffectHitGO, [](const Ref<Node>& e) { return !e; });
  Node* effect = nullptr;
  // An inactive effect is free for reuse. A new one is made when none is free, so the pool grows
  // to the largest number shown at once.
  for (const Ref<Node>& entry : listEffectHitGO)
    if (Node* n = entry.Get(); n && !n->ActiveSelf()) {
      effect = n;
      effect->SetParent(positionSpawn, false);
      effect->SetActive(true);
      break;
    }
  if (!effect) {
    if (effectHitGO.empty() || !Scene::HasTemplate(effectHitGO)) return;
    effect = Scene::InstantiateUnder(effectHitGO, positionSpawn);
    if (!effect) return;
    listEffectHitGO.emplace_back(effect);
  }
  // A reused effect may carry the transform of its last use, so scale, position and rotation are
  // set back relative to the new parent.
  effect->SetLocalScale(glm::vec3(1.0f));
  effect->SetLocalPosition(glm::vec3(0.0f));
  effect->SetLocalRotation(glm::quat(1, 0, 0, 0));
}

}  // namespace arena
