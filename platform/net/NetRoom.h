#pragma once
// What this client knows of the room it is in.
#include <string>
#include <vector>

#include "platform/net/NetListener.h"
#include "platform/net/NetValue.h"

namespace arena::net {

struct NetRoom {
  std::string name;
  uint8_t maxPlayers = 0;
  bool isOpen = true;
  NetProperties props;
  std::vector<std::string> lobbyKeys;
  std::vector<NetPlayer> players;  // ascending actor numbers, this client included
  ActorNr master = 0;

  size_t PlayerCount() const { return players.size(); }
  const NetPlayer* FindPlayer(ActorNr actor) const {
    for (const auto& p : players) {
      if (p.actor == actor) return &p;
    }
    return nullptr;
  }
};

}  // namespace arena::net
