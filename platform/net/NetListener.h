#pragma once
// Notifications of the client, delivered on the game's thread from inside NetClient::Service()
// (or, for the local effects of the game's own calls, from inside that call). Override what
// you need; every method has an empty default.
#include <cstdint>
#include <string>

#include "platform/net/NetTypes.h"

namespace arena::net {

struct NetPlayer {
  ActorNr actor = 0;
  std::string nickname;
};

class NetListener {
 public:
  virtual ~NetListener() = default;
  virtual void OnConnectedToMaster() {}
  virtual void OnJoinedLobby() {}
  virtual void OnJoinRandomFailed(int16_t /*code*/, const std::string& /*message*/) {}
  virtual void OnCreateRoomFailed(int16_t /*code*/, const std::string& /*message*/) {}
  virtual void OnCreatedRoom() {}
  virtual void OnJoinedRoom() {}
  virtual void OnLeftRoom() {}
  virtual void OnPlayerEnteredRoom(const NetPlayer& /*player*/) {}
  virtual void OnPlayerLeftRoom(const NetPlayer& /*player*/) {}
  // Delivered before the leave notification of the old master.
  virtual void OnMasterClientSwitched(const NetPlayer& /*newMaster*/) {}
  // The connection dropped while in a room: the client is getting back in (the room and its
  // objects stay as they were; nothing is sent meanwhile). OnReconnected when it is back in
  // its place, with what it missed delivered after; otherwise OnDisconnected.
  virtual void OnReconnecting() {}
  virtual void OnReconnected() {}
  virtual void OnDisconnected(DisconnectCause /*cause*/) {}
};

}  // namespace arena::net
