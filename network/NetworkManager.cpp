/*
 * Sets up the match scene once the GameManager's network status is known: OnStart takes either the
 * online or the offline path. The offline path chooses a level or survival layout, which shows and
 * hides children of the arena and the panel by fixed index and fills the GameManager's limits,
 * counters and spawn lists. Only then are the navigation mesh rebuilt, the zombie stream started
 * and the local fighter placed, since they depend on that layout. Both layouts share the spawner
 * and counter helpers at the end, and idMap selects the arena throughout.
 */
#include "network/NetworkManager.h"

#include <algorithm>

#include "fighters/Player.h"
#include "match/GameManager.h"
#include "match/offline/OfflineAgent.h"
#include "match/offline/OfflineDisplay.h"
#include "match/offline/OfflineRules.h"
#include "match/offline/Portal.h"
#include "match/offline/ProtectObject.h"
#include "match/offline/SpawnZombie.h"
#include "platform/core/Scene.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Label.h"
#include "save/PrefsKeys.h"
#include "save/SaveData.h"

namespace arena {

namespace {

// These three are child positions under the arena node, so reordering the arena's children breaks
// the layouts.
constexpr int kProtectGroup = 0;
constexpr int kCaptiveGroup = 1;
constexpr int kSpawnerGroup = 2;
// These four are child positions under the offline panel. Objective types 0-3 use children 3-6,
// just before the survival panel at 7.
constexpr int kLevelHeader = 1;
constexpr int kSurvivalHeader = 2;
constexpr int kFirstObjectivePanel = 3;
constexpr int kSurvivalPanel = 7;

// Accepts null, so the layouts can pass on the result of a failed child lookup unchecked.
void Show(Node* n, bool shown) {
  if (n) n->SetActive(shown);
}

void WriteCounter(const Ref<Label>& label, int value) { OfflineDisplay::SetText(label.Get(), TwoDigits(value)); }

}  // namespace

void NetworkManager::OnCreate() {
  RegisterInstance();
  CreateOnline();
}

void NetworkManager::OnDestroy() {
  // Undoes OnCreate in reverse, so the instance is still registered while the online part shuts
  // down.
  DestroyOnline();
  UnregisterInstance();
}

void NetworkManager::OnStart() {
  GameManager* gm = GameManager::Instance;
  if (!gm) return;
  if (gm->statusNetwork == GameManager::StatusNetwork::Offline)
    StartOffline();
  else
    StartOnline();
}

// Relies on the GameManager check in OnStart. The steps are ordered: the layout fills the wave
// size and the spawn points that the later steps work with.
void NetworkManager::StartOffline() {
  GameManager* gm = GameManager::Instance;
  idMap = 0;
  const bool level = gm->offlineMode == OfflineMode::Level;
  ShowPanelChild(kLevelHeader, level);
  ShowPanelChild(kSurvivalHeader, !level);
  if (level) {
    gm->levelOffline = Prefs::GetInt(PrefsKeys::Level);
    // Levels are stored from 0 and shown from 1, so level 0 reads "1".
    OfflineDisplay::SetText(OfflineDisplay::FindLabel(PanelChild(kLevelHeader), {0, 0}),
                            std::to_string(gm->levelOffline + 1));
  }
  if (Node* arena = Arena()) {
    arena->SetActive(true);
    StartRoutine(HandleUnactiveAndActiveGO(arena));
  }
  if (level) {
    // The objective cycles with the level: kill all, rescue, protect, destroy.
    const int stored = Prefs::GetInt(PrefsKeys::Level);
    // The doubled remainder keeps the type within 0-3 even for a negative level: 5 gives 1, and -1
    // gives -1 + 4 = 3.
    HandleCreateMapOffline(((stored % 4) + 4) % 4);
  } else {
    HandleCreateMapForSurvival();
  }
  // The mesh of the scene load still holds the objects the layout has just hidden.
  OfflineAgent::RebuildNavMesh();
  // The wave size passed here was set by the layout above, so the stream cannot start earlier.
  gm->StartOfflineStream(gm->maxZombieInAWave);
  const int character = Prefs::GetInt(PrefsKeys::CurrentCharacter);
  // Takes the first child of this arena's entry; SpawnPlayerOffline then uses that node's own
  // first child as the point.
  if (idMap < static_cast<int>(listOfflineSpawn.size()))
    if (Node* spawns = listOfflineSpawn[idMap].Get()) spawnTransform = spawns->GetChild(0);
  SpawnPlayerOffline(0, character);
}

// Switches the arena off for the rest of one frame after a delay. The node is looked up again
// after each wait, because it may be destroyed while the routine is suspended.
Routine NetworkManager::HandleUnactiveAndActiveGO(Ref<Node> go) {
  co_await WaitSeconds(kArenaRefreshDelay);
  if (Node* n = go.Get()) n->SetActive(false);
  co_await WaitEndOfFrame();
  if (Node* n = go.Get()) n->SetActive(true);
}

// --- Level layout ---

void NetworkManager::HandleCreateMapOffline(int type) {
  // Builds the level in three stages: limits and headers for every type, then the groups and
  // objects of the objective, then counters and spawners. The portals come last because they
  // change what the spawner step has set.
  GameManager* gm = GameManager::Instance;
  if (!gm) return;
  const int level = Prefs::GetInt(PrefsKeys::Level);
  // Common head.
  if (!gm->listBoss.empty()) gm->countIDBoss = level % static_cast<int>(gm->listBoss.size());
  ShowPanelChild(kLevelHeader, true);
  for (int i = kSurvivalHeader; i <= kSurvivalPanel; ++i) ShowPanelChild(i, false);
  ShowPanelChild(type + kFirstObjectivePanel, true);
  gm->maxZombie = OfflineRules::LevelZombieTotal(gm->levelOffline);
  // Uses the total before it is rounded down to a multiple of the spawner count further below.
  gm->maxBoss = OfflineRules::BossCountFor(gm->maxZombie);
  // An unknown type stops here, with the header and limits set but no objective.
  if (type < 0 || type > 3) return;

  using Objective = GameManager::TypeOffline;
  const auto objective = static_cast<Objective>(type);
  gm->typeOffline = objective;
  Node* arena = Arena();
  Node* panel = PanelChild(type + kFirstObjectivePanel);
  Node* protectGroup = arena ? arena->GetChild(kProtectGroup) : nullptr;
  Node* captiveGroup = arena ? arena->GetChild(kCaptiveGroup) : nullptr;
  const OfflineRules::LevelPlan plan = OfflineRules::PlanLevel(type, level);

  // Arena groups and the objects of the type.
  Show(protectGroup, objective == Objective::Protect);
  Show(captiveGroup, objective == Objective::Rescue);
  HideSpawners();
  if (objective == Objective::Rescue) {
    gm->maxRescue = plan.captives;
    // Hides every captive before showing the planned ones, so that none left visible in the scene
    // adds to the count.
    for (int i = 0; i < OfflineRules::kCaptiveCount; ++i) Show(OfflineDisplay::ChildAt(captiveGroup, {i}), false);
    for (int i = 0; i < plan.captives; ++i) Show(OfflineDisplay::ChildAt(captiveGroup, {i}), true);
  } else if (objective == Objective::Protect) {
    for (int i = 0; i < OfflineRules::kProtectObjectCount; ++i) {
      Show(OfflineDisplay::ChildAt(protectGroup, {i}), false);
      Show(OfflineDisplay::ChildAt(panel, {i}), false);
    }
    for (int j = 0; j < plan.protectObjects; ++j) {
      Node* object = OfflineDisplay::ChildAt(protectGroup, {j});
      Show(object, true);
      if (object) gm->listProtectObject.push_back(object->GetComponent<ProtectObject>());
      Show(OfflineDisplay::ChildAt(panel, {j}), true);
    }
  } else if (objective == Objective::Destroy) {
    gm->maxPortal = plan.portals;
  }

  // Common tail: a whole number of zombies per spawner, labels, spawners.
  const int per = gm->maxZombie / OfflineRules::kSpawnerCount;
  gm->maxZombie = per * OfflineRules::kSpawnerCount;
  // A level is one single wave, so the wave holds the whole total.
  gm->maxZombieInAWave = gm->maxZombie;
  gm->maxWave = 1;
  switch (objective) {
    // The two numbers are the panel children holding the zombie and boss counters. In the Protect
    // panel they come after the entries of the protected objects, hence 7 and 6.
    case Objective::KillAll: BindCounters(panel, 2, 1); break;
    case Objective::Protect: BindCounters(panel, 7, 6); break;
    default: BindRescuePortalCounter(panel); break;
  }
  if (objective == Objective::Rescue) {
    // The labels have just been bound by the default case above; writing them earlier would reach
    // the wrong labels or none.
    WriteCounter(gm->rescuePortalText, gm->countRescue);
    WriteCounter(gm->maxRescuePortalText, gm->maxRescue);
  } else if (objective == Objective::Destroy) {
    WriteCounter(gm->rescuePortalText, gm->portalKilled);
    WriteCounter(gm->maxRescuePortalText, gm->maxPortal);
  }
  // Needs the rounded share, and must follow HideSpawners because it shows the spawners again.
  RegisterSpawners(per);

  // Must follow RegisterSpawners, which hides child 1 of each spawner. For the first plan.portals
  // spawners this shows child 1, the portal, and hides child 0 instead.
  if (objective == Objective::Destroy) {
    Node* spawners = arena ? arena->GetChild(kSpawnerGroup) : nullptr;
    for (int j = 0; j < plan.portals; ++j) {
      Node* spawner = OfflineDisplay::ChildAt(spawners, {j});
      if (!spawner) continue;
      Show(spawner, true);
      Show(spawner->GetChild(1), true);
      Show(spawner->GetChild(0), false);
      if (Node* portal = spawner->GetChild(1)) gm->listPortal.push_back(portal->GetComponent<Portal>());
    }
  }
}

// --- Survival layout ---

void NetworkManager::HandleCreateMapForSurvival() {
  GameManager* gm = GameManager::Instance;
  // Lays out the first wave of a survival match, with a single boss and every arena objective
  // hidden.
  if (!gm) return;
  ShowPanelChild(kLevelHeader, false);
  ShowPanelChild(kSurvivalHeader, true);
  for (int i = kFirstObjectivePanel; i <= kSurvivalPanel; ++i) ShowPanelChild(i, false);
  ShowPanelChild(kSurvivalPanel, true);

  gm->maxZombieInAWave = OfflineRules::SurvivalWaveSize(gm->currentWave);
  // Adds to the total instead of replacing it, so zombies already counted there stay included.
  gm->maxZombie += gm->maxZombieInAWave;
  gm->maxBossInAWave = 1;
  gm->maxBoss = 1;
  gm->typeOffline = GameManager::TypeOffline::Survival;

  Node* arena = Arena();
  Show(arena ? arena->GetChild(kProtectGroup) : nullptr, false);
  Show(arena ? arena->GetChild(kCaptiveGroup) : nullptr, false);
  HideSpawners();
  BindCounters(PanelChild(kSurvivalPanel), 2, 1);

  Node* spawners = arena ? arena->GetChild(kSpawnerGroup) : nullptr;
  for (int k = 0; k < OfflineRules::kSpawnerCount; ++k) {
    Node* spawner = OfflineDisplay::ChildAt(spawners, {k});
    if (!spawner) continue;
    if (auto* s = spawner->GetComponent<SpawnZombie>()) {
      s->maxSize = 1.0f;
      s->zombieSpawned = 1.0f;
    }
    Show(spawner, true);
    Show(spawner->GetChild(1), false);
    // Only the spawn point is registered here; unlike in a level, the spawner itself does not go
    // into listSpawnZombie.
    if (Node* point = spawner->GetChild(2)) gm->listPositionSpawn.push_back({point->Position(), point->EulerAngles()});
  }
}

// --- the local fighter ---

void NetworkManager::SpawnPlayerOffline(int idPlayer, int idCharacter) {
  // Without a spawn node or point the fighter starts at the world origin with the identity
  // rotation; glm::quat takes w first.
  Node* spawns = spawnTransform.Get();
  Node* point = spawns ? spawns->GetChild(0) : nullptr;
  const glm::vec3 position = point ? point->Position() : glm::vec3(0.0f);
  const glm::quat rotation = point ? point->Rotation() : glm::quat(1, 0, 0, 0);
  // One local fighter per manager: a second call leaves the existing one alone.
  if (mainPlayer) return;
  if (idCharacter < 0 || idCharacter >= static_cast<int>(listPlayerGO.size())) return;
  Node* copy = Scene::Instantiate(listPlayerGO[idCharacter], position, rotation);
  Player* fighter = copy ? copy->GetComponent<Player>() : nullptr;
  if (!fighter) return;
  // Set only once the copy is known to have a Player, so a failed attempt does not block a later
  // one.
  mainPlayer = fighter;
  fighter->idPlayer = idPlayer;
  fighter->namePlayer.clear();
  fighter->positionSpawn = position;
  fighter->rotationSpawn = rotation;
  if (GameManager* gm = GameManager::Instance) gm->mainPlayer = fighter;
}

// --- helpers ---

Node* NetworkManager::Arena() const {
  GameManager* gm = GameManager::Instance;
  // An idMap outside the map list yields null, which the layout code treats as an arena without
  // children.
  if (!gm || idMap < 0 || idMap >= static_cast<int>(gm->listMap.size())) return nullptr;
  return gm->listMap[idMap].Get();
}

Node* NetworkManager::Panel() const {
  GameManager* gm = GameManager::Instance;
  return gm ? gm->offlineUI.Get() : nullptr;
}

Node* NetworkManager::PanelChild(int index) const {
  Node* panel = Panel();
  return panel ? panel->GetChild(index) : nullptr;
}

void NetworkManager::ShowPanelChild(int index, bool shown) const { Show(PanelChild(index), shown); }

void NetworkManager::HideSpawners() const {
  Node* arena = Arena();
  Node* spawners = arena ? arena->GetChild(kSpawnerGroup) : nullptr;
  if (!spawners) return;
  for (Node* spawner : spawners->Children()) spawner->SetActive(false);
}

// Gives each spawner its quota and records it with the GameManager. Child 1 is hidden and child 2
// supplies the position and angles for the spawn list.
void NetworkManager::RegisterSpawners(int perSpawner) {
  GameManager* gm = GameManager::Instance;
  Node* arena = Arena();
  Node* spawners = arena ? arena->GetChild(kSpawnerGroup) : nullptr;
  for (int k = 0; k < OfflineRules::kSpawnerCount; ++k) {
    Node* spawner = OfflineDisplay::ChildAt(spawners, {k});
    if (!spawner) continue;
    SpawnZombie* s = spawner->GetComponent<SpawnZombie>();
    if (s) s->maxSize = static_cast<float>(perSpawner);
    gm->listSpawnZombie.push_back(s);
    Show(spawner, true);
    Show(spawner->GetChild(1), false);
    if (Node* point = spawner->GetChild(2)) gm->listPositionSpawn.push_back({point->Position(), point->EulerAngles()});
  }
}

// In both groups, path 0-1 leads to the running count and path 1-1 to the maximum. The maxima must
// already be final, as they are written at once; the callers have checked the GameManager.
void NetworkManager::BindCounters(Node* panel, int zombieGroup, int bossGroup) {
  GameManager* gm = GameManager::Instance;
  gm->zombieKilledText = OfflineDisplay::FindLabel(panel, {zombieGroup, 0, 1});
  gm->maxZombieKilledText = OfflineDisplay::FindLabel(panel, {zombieGroup, 1, 1});
  gm->bossKilledText = OfflineDisplay::FindLabel(panel, {bossGroup, 0, 1});
  gm->maxBossKilledText = OfflineDisplay::FindLabel(panel, {bossGroup, 1, 1});
  WriteCounter(gm->zombieKilledText, gm->zombieKilled);
  WriteCounter(gm->maxZombieKilledText, gm->maxZombie);
  WriteCounter(gm->bossKilledText, gm->bossKilled);
  WriteCounter(gm->maxBossKilledText, gm->maxBoss);
}

// Binds the labels without writing them, because rescue and destroy show different counts in the
// same place and the caller knows which applies.
void NetworkManager::BindRescuePortalCounter(Node* panel) {
  GameManager* gm = GameManager::Instance;
  gm->rescuePortalText = OfflineDisplay::FindLabel(panel, {1, 0, 1});
  gm->maxRescuePortalText = OfflineDisplay::FindLabel(panel, {1, 1, 1});
}

}  // namespace arena
