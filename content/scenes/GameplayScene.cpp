// "Gameplay": the online modes.
#include "content/scenes/Scenes.h"
#include "content/match/MatchScreens.h"
#include "match/GameManager.h"
#include "platform/core/Node.h"

namespace arena {

void BuildGameplayScene() {
  Node* managers = Node::Create("GameManager");
  GameManager* gm = managers->AddComponent<GameManager>();
  gm->statusNetwork = GameManager::StatusNetwork::Online;
  MatchScreens::BuildCommon(*gm);
  MatchScreens::BuildOnlineResult(*gm);
}

}  // namespace arena
