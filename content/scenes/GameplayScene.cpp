// "Gameplay": the online modes.
#include "content/scenes/Scenes.h"
#include "match/GameManager.h"
#include "platform/core/Node.h"

namespace arena {

void BuildGameplayScene() {
  Node* managers = Node::Create("GameManager");
  GameManager* gm = managers->AddComponent<GameManager>();
  gm->statusNetwork = GameManager::StatusNetwork::Online;
}

}  // namespace arena
