#pragma once
// The fighter's link to its network view online: it answers the fighter's questions (its
// view id, whether this client owns it, whether this client is the master) from the
// NetworkView on the same node, sends the fighter's calls through it, and hands every
// fighter message that arrives (the names of Player::Messages()) back to the fighter. Fighter templates of the online
// modes carry one next to their NetworkView; offline fighters have neither.
#include "fighters/FighterNetwork.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace arena {

class NetworkView;
class Player;

class FighterNetworkView : public Component, public FighterNetwork {
 public:
  int ViewId() const override;
  bool IsMine() const override;
  bool IsMasterClient() const override;
  void Call(const std::string& method, net::CallTarget target, net::NetArgs args) override;
  void NetworkDestroy() override;

 protected:
  void OnCreate() override;

 private:
  Ref<NetworkView> view_;
  Ref<Player> player_;
};

}  // namespace arena
