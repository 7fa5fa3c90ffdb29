#pragma once
// What a fighter needs from its network view: its id, who owns it, and calls by name to the
// other copies. A component on the fighter's node implements it (the networked-view adapter
// online; tests use a recording fake). Offline a fighter has none.
#include <string>

#include "platform/net/NetTypes.h"
#include "platform/net/NetValue.h"

namespace arena {

class FighterNetwork {
 public:
  virtual ~FighterNetwork() = default;
  virtual int ViewId() const = 0;
  // This client owns the view.
  virtual bool IsMine() const = 0;
  // This client is the room's master client.
  virtual bool IsMasterClient() const = 0;
  // Sends a call by method name; targets that include the sender run it here at once.
  virtual void Call(const std::string& method, net::CallTarget target, net::NetArgs args) = 0;
  // Destroys the networked object on every client.
  virtual void NetworkDestroy() = 0;
};

}  // namespace arena
