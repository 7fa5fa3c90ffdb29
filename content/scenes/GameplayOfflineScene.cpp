// "GameplayOffline": the Level and Survival modes.
#include "content/scenes/Scenes.h"
#include "content/fighters/FighterStage.h"
#if ARENA_HAVE_OFFLINE_WORLD
#include "content/offline/OfflineArena.h"
#endif
#include "match/GameManager.h"
#include "platform/core/Node.h"

namespace arena {

void BuildGameplayOfflineScene() {
  Node* managers = Node::Create("GameManager");
  GameManager* gm = managers->AddComponent<GameManager>();
  gm->statusNetwork = GameManager::StatusNetwork::Offline;
  gm->statusGame = GameManager::StatusGame::Playing;  // nothing moves an offline match from Start to Playing
#if ARENA_HAVE_OFFLINE_WORLD
  // The offline arena, its panel and the arena manager, which lays them out and spawns the fighter.
  FighterStage::AddCameraAndLight(*gm);
  FighterStage::AddControls(*gm);
  OfflineArena::BuildOfflineWorld(*gm);
#else
  FighterStage::BuildOfflineStage(*gm);  // until the offline map builder and match interface land
#endif
}

}  // namespace arena
