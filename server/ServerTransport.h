#pragma once
// What the room server needs from its network: send one message to many peers (built once,
// shared by every recipient) and close a peer after what was queued for it is delivered.
// Implemented over ENet (EnetServerHost) and in memory (LoopbackNetwork).
#include <cstdint>
#include <span>

#include "platform/net/NetTypes.h"

namespace arena::server {

class ServerTransport {
 public:
  virtual ~ServerTransport() = default;
  virtual void Send(std::span<const net::PeerId> to, net::Channel channel, std::span<const uint8_t> bytes) = 0;
  virtual void Disconnect(net::PeerId peer, net::RefuseReason reason) = 0;
};

}  // namespace arena::server
