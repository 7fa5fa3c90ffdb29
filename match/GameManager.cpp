#include "match/GameManager.h"

#include "platform/core/Node.h"
#include "platform/core/Random.h"
#include "platform/net/NetworkView.h"
#include "platform/prefs/Prefs.h"
#include "save/PrefsKeys.h"
#include "save/RewardedVideoAds.h"

namespace arena {

void GameManager::OnCreate() {
  RegisterInstance();
  World::Current().Set<FighterMatch>(this);  // what the fighters see of the match
  ReadModes();
  networkView = GetComponent<NetworkView>();  // none offline
  BindNumberCalls();
  BindMatchCalls();
  extraTimeWaiting = Random::Range(0, 7);  // 0-6 inclusive; every client draws its own
}

void GameManager::OnDestroy() {
  UnregisterInstance();
  World::ClearEverywhere<FighterMatch>(this);
}

void GameManager::ReadModes() {
  onlineMode = ParseOnlineMode(Prefs::GetString(PrefsKeys::TypeGame));
  offlineMode = ParseOfflineMode(Prefs::GetString(PrefsKeys::OfflineMode));
}

void GameManager::OnStart() {
  ReadModes();  // the choice made between the scene's creation and its start counts
  HandleAvatarStart();
  if (statusNetwork == StatusNetwork::Online) ChooseModeInterface();
  FadeInStart(2);
  RequestRewardedVideo();
}

void GameManager::ChooseModeInterface() {
  const std::pair<OnlineMode, Ref<Node>*> modes[] = {{OnlineMode::Solo, &soloUI},
                                                     {OnlineMode::Deathmatch, &deathmatchUI},
                                                     {OnlineMode::BattleRoyale, &battleRoyaleUI},
                                                     {OnlineMode::IO, &ioUI}};
  Ref<Node> chosen;
  for (const auto& [mode, ui] : modes)
    if (onlineMode == mode) chosen = *ui;
  if (!chosen) return;  // any other value chooses no interface
  for (const auto& [mode, ui] : modes)
    if (Node* n = ui->Get()) n->SetActive(*ui == chosen);
  mainUI = chosen;
}

void GameManager::OnUpdate() {
  HandleEscape();
  if (statusNetwork == StatusNetwork::Online) {
    UpdateOnline();  // in End it sets isEndGame, and the end sequence runs this same frame
    if (isEndGame) RunEndSequence();
    return;
  }
  if (statusGame == StatusGame::End) {
    isEndGame = true;
  } else if (statusGame == StatusGame::Playing) {
    UpdateOfflineClock();
  }
  if (isEndGame) RunEndSequence();
}

void GameManager::RequestRewardedVideo() { RequestRewardAdNormal(); }

}  // namespace arena
