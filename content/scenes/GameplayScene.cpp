// "Gameplay": the online modes.
#include "content/fighters/FighterStage.h"
#include "content/match/MatchScreens.h"
#include "content/match/OnlineHud.h"
#include "content/online/OnlineArena.h"
#include "content/scenes/Scenes.h"
#include "match/AutoplayBrain.h"
#include "match/AutoplayOnline.h"
#include "match/GameManager.h"
#include "network/MatchRoomLink.h"
#include "platform/core/Node.h"
#include "platform/net/NetworkView.h"
#include "platform/ui/Label.h"

namespace arena {

// Each builder takes gm and fills in its fields, so the manager must exist first. The banner
// lookup at the end has to follow the builders, since it reads the statusNetworkText label they
// leave behind, and it does nothing if there is no label or the label has no parent.
void BuildGameplayScene() {
  Node* managers = Node::Create("GameManager");
  // The id is a constant, so each client that builds this scene gives the manager's view the same
  // one.
  managers->AddComponent<NetworkView>()->SetSceneViewId(GameManager::kSceneViewId);
  GameManager* gm = managers->AddComponent<GameManager>();
  gm->statusNetwork = GameManager::StatusNetwork::Online;
  gm->statusGame = GameManager::StatusGame::Nothing;  // matchmaking moves it on once in a room
  FighterStage::AddCameraAndLight(*gm);
  FighterStage::AddControls(*gm);
  OnlineArena::BuildOnlineWorld(*gm);
  managers->AddComponent<MatchRoomLink>();
  MatchScreens::RegisterHitSpark();
  gm->effectHitGO = MatchScreens::kHitSpark;
  MatchScreens::BuildCommon(*gm);
  MatchScreens::BuildOnlineResult(*gm);
  OnlineHud::Build(*gm);
  // The status banner shows the connection and the search until the match starts.
  if (Label* status = gm->statusNetworkText.Get())
    if (Node* banner = status->GetNode()->Parent()) banner->SetActive(true);
  // Both helpers share one node; the offline scene adds only the brain.
  if (AutoplayBrain::enabled) {
    Node* autoplay = Node::Create("Autoplay");
    autoplay->AddComponent<AutoplayBrain>();
    autoplay->AddComponent<AutoplayOnline>();
  }
}

}  // namespace arena
