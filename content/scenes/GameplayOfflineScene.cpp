// "GameplayOffline": the Level and Survival modes.
#include "content/scenes/Scenes.h"
#include "content/fighters/FighterStage.h"
#include "match/GameManager.h"
#include "platform/core/Node.h"

namespace arena {

void BuildGameplayOfflineScene() {
  Node* managers = Node::Create("GameManager");
  GameManager* gm = managers->AddComponent<GameManager>();
  gm->statusNetwork = GameManager::StatusNetwork::Offline;
  gm->statusGame = GameManager::StatusGame::Playing;  // nothing moves an offline match from Start to Playing
  FighterStage::BuildOfflineStage(*gm);  // until the offline map builder and match interface land
}

}  // namespace arena
