/*
 * Composes one status text per frame from the client's state and the time since the level loaded;
 * either label may be absent.
 */
#include "network/ShowStatusNetwork.h"

#include <cmath>

#include "match/GameManager.h"
#include "network/OnlineSession.h"
#include "platform/core/Time.h"
#include "platform/net/NetClient.h"
#include "platform/ui/Label.h"

namespace arena {

std::string ShowStatusNetwork::SpacedStateName(const std::string& name) {
  std::string out;
  out.reserve(name.size() + 8);
  for (char c : name) {
    if (c >= 'A' && c <= 'Z') out += ' ';
    out += c;
  }
  return out;
}

std::string ShowStatusNetwork::ConnectingDots(float seconds) {
  // A cycle lasts 4/3 seconds: 0.5 s gives 1.5, so one dot; 1.0 s gives three; 1.4 s gives 4.2,
  // which wraps to none.
  const int n = static_cast<int>(std::floor(std::fmod(seconds * 3.0f, 4.0f)));
  std::string dots;
  for (int i = 0; i < n; ++i) dots += " .";
  return dots;
}

void ShowStatusNetwork::OnUpdate() {
  net::NetClient* client = online::Client();
  if (!client) return;
  const std::string text = SpacedStateName(client->StateName()) + ConnectingDots(Time::TimeSinceLevelLoad());
  GameManager* gm = GameManager::Instance;
  if (gm)
    if (Label* label = gm->statusNetworkText.Get()) label->SetText(text);
  if (Label* label = statusNetworkText.Get()) label->SetText(text);
  if (client->InRoom()) {
    // Disabling ends these updates, so the status set below is not written again over later match
    // states.
    SetEnabled(false);
    if (gm) gm->statusGame = GameManager::StatusGame::SearchingForPlayer;
  }
}

}  // namespace arena
