#pragma once
// Matchmaking of the online scene: connects to the room service in the first frame, joins a
// random open room whose one property equals this client's matchmaking key (mode and room
// size), and creates such a room when none is open. The creator becomes the master client.
// After a disconnection the flow is over for the scene, but a connection that drops in
// mid-match is first taken back up by the client (reconnectingNotice shows meanwhile): the
// fighter, its kills and its side carry on if it gets back within the room's hold.
//
// Beyond the plain flow, a disconnection the player did not ask for (lost connection, a
// server that refuses this version or is full, no server at all) shows lostConnectionPanel
// with a message in lostConnectionText; the panel's button leads back to the menu. Nothing
// of the saved data changes on that path.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/net/NetListener.h"

namespace arena {

class Label;

class ConnectAndJoinRandom : public Component, public net::NetListener {
 public:
  // Any fixed number per scene: the online scene's build index in the game version string.
  static constexpr int kSceneBuildIndex = 2;

  bool AutoConnect = true;
  uint8_t Version = 1;
  bool ConnectInUpdate = true;
  int sizeRoom = 2;
  Ref<Node> lostConnectionPanel;
  Ref<Label> lostConnectionText;
  Ref<Node> reconnectingNotice;

  // "QuorvantisTypeGame" + mode + "SizeRoom" + size.
  static std::string MatchmakingKey(const std::string& typeGame, int sizeRoom);
  // The room size of an online mode, or 0 for any other text.
  static int SizeRoomFor(const std::string& typeGame);
  // What the player reads when the connection ends by `cause` (empty for the player's own leave).
  static std::string DisconnectMessage(net::DisconnectCause cause);
  // Back to the main menu (the panel's button).
  void ButtonBackToMenu();

  // NetListener
  void OnConnectedToMaster() override;
  void OnJoinedLobby() override;
  void OnJoinRandomFailed(int16_t code, const std::string& message) override;
  void OnJoinedRoom() override;
  void OnDisconnected(net::DisconnectCause cause) override;
  void OnReconnecting() override;
  void OnReconnected() override;

 protected:
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void JoinRandom();
  bool listening_ = false;
};

}  // namespace arena
