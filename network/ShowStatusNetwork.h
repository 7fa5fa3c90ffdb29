#pragma once
// The connection-status label of the online scene: the client's state in words ("Connecting
// To Master Server") with dots that cycle three steps a second, written into its own label
// and the match controller's status label. Once the client is inside a room it stops (the
// labels keep their last text) and moves the match controller into SearchingForPlayer,
// which starts the online match.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace arena {

class Label;

class ShowStatusNetwork : public Component {
 public:
  Ref<Label> statusNetworkText;

  // A space before every capital letter: "JoinedLobby" -> " Joined Lobby".
  static std::string SpacedStateName(const std::string& name);
  // " ." repeated floor((3 * seconds) mod 4) times.
  static std::string ConnectingDots(float secondsSinceSceneLoad);

 protected:
  void OnUpdate() override;
};

}  // namespace arena
