#pragma once
// What the client library needs from a connection to the server. Implemented over ENet
// (EnetClientTransport) and in memory with time advanced by hand (server/LoopbackNetwork).
// All calls come from one thread (the game's main thread).
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/net/NetTypes.h"

namespace arena::net {

class ClientTransport {
 public:
  struct Event {
    enum class Type { Connected, Received, Disconnected };
    Type type = Type::Received;
    Channel channel = Channel::Control;
    std::vector<uint8_t> data;
    // Disconnected: the server's RefuseReason code, or 0; timedOut when no answer came.
    uint32_t reason = 0;
    bool timedOut = false;
  };

  virtual ~ClientTransport() = default;
  // Starts connecting; a Connected or Disconnected(timedOut) event follows. False when the
  // address cannot even be resolved.
  virtual bool Connect(const std::string& host, uint16_t port) = 0;
  // Queues one message; reliable on channels 0-1, unreliable sequenced on channel 2.
  virtual void Send(Channel channel, std::span<const uint8_t> bytes) = 0;
  // Puts queued messages on the wire.
  virtual void Flush() = 0;
  // The next event, if any (receives from the network as needed).
  virtual bool Poll(Event& out) = 0;
  // Graceful close; a Disconnected event follows.
  virtual void Disconnect() = 0;
  virtual uint32_t RoundTripMs() const = 0;
  // A new, unconnected transport of the same kind and settings (what the client reconnects
  // through after a drop), or nullptr when this kind cannot make one.
  virtual std::unique_ptr<ClientTransport> Fresh() const { return nullptr; }
};

}  // namespace arena::net
