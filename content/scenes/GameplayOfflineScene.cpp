// "GameplayOffline": the Level and Survival modes.
#include "content/fighters/FighterStage.h"
#include "content/match/MatchScreens.h"
#include "content/offline/EnemyTemplates.h"
#include "content/offline/OfflineArena.h"
#include "content/scenes/Scenes.h"
#include "match/AutoplayBrain.h"
#include "match/GameManager.h"
#include "platform/core/Node.h"
#include "platform/ui/Label.h"

namespace arena {
namespace {
// READY! this long after the match opens (its fade-in included), then GO! and the first enemy.
constexpr float kOpeningSeconds = 2.5f;
}  // namespace

void BuildGameplayOfflineScene() {
  Node* managers = Node::Create("GameManager");
  GameManager* gm = managers->AddComponent<GameManager>();
  gm->statusNetwork = GameManager::StatusNetwork::Offline;
  gm->statusGame = GameManager::StatusGame::Playing;  // nothing moves an offline match from Start to Playing
  gm->openingDelayOffline = kOpeningSeconds;
  // The offline arena, its panel and the arena manager, which lays them out and spawns the fighter.
  FighterStage::AddCameraAndLight(*gm);
  FighterStage::AddControls(*gm);
  OfflineArena::BuildOfflineWorld(*gm);
  gm->listZombie = EnemyTemplates::ZombieTemplates();
  MatchScreens::RegisterHitSpark();
  gm->effectHitGO = MatchScreens::kHitSpark;
  if (Node* panel = gm->offlineUI.Get())
    if (Node* clock = panel->GetChild(0)) gm->timeGameplayText = clock->GetComponentInChildren<Label>(true);
  MatchScreens::BuildCommon(*gm);
  MatchScreens::BuildOfflineResults(*gm);
  if (AutoplayBrain::enabled) Node::Create("Autoplay")->AddComponent<AutoplayBrain>();
}

}  // namespace arena
