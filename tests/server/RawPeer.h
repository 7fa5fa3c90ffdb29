#pragma once
// A client that speaks raw bytes to the server (no client library): for refusals and the
// bad-client cases.
#include <memory>
#include <vector>

#include "platform/net/NetCodec.h"
#include "server/LoopbackNetwork.h"

namespace arena::test {

class RawPeer {
 public:
  explicit RawPeer(server::LoopbackNetwork& net) : transport_(net.NewTransport()) {
    transport_->Connect("loopback", 0);
  }

  void SendBytes(const std::vector<uint8_t>& bytes, net::Channel channel = net::Channel::Room) {
    transport_->Send(channel, bytes);
    transport_->Flush();
  }
  template <class M>
  void Send(const M& message, net::Channel channel = net::Channel::Room) {
    std::vector<uint8_t> bytes;
    net::NetCodec::Encode(message, bytes, net::kMaxServerMessageBytes);
    SendBytes(bytes, channel);
  }
  // Reads every pending event; keeps decoded messages and the close reason.
  void Drain() {
    net::ClientTransport::Event e;
    while (transport_->Poll(e)) {
      if (e.type == net::ClientTransport::Event::Type::Disconnected) {
        closed = true;
        closeReason = e.reason;
      } else if (e.type == net::ClientTransport::Event::Type::Received) {
        net::ServerMessage m;
        if (net::NetCodec::DecodeServer(e.data, m) == net::WireError::Ok) received.push_back(std::move(m));
      }
    }
  }
  template <class M>
  const M* Last() const {
    for (auto it = received.rbegin(); it != received.rend(); ++it) {
      if (auto* m = std::get_if<M>(&*it)) return m;
    }
    return nullptr;
  }

  std::vector<net::ServerMessage> received;
  bool closed = false;
  uint32_t closeReason = 0;

 private:
  std::unique_ptr<net::ClientTransport> transport_;
};

}  // namespace arena::test
