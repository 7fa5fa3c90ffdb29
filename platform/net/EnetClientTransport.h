#pragma once
// ClientTransport over ENet: one client host with one peer and the protocol's three channels.
#include <string>

#include "platform/net/ClientTransport.h"

struct _ENetHost;
struct _ENetPeer;

namespace arena::net {

class EnetClientTransport final : public ClientTransport {
 public:
  // `connectTimeoutMs`: how long a connection attempt may go unanswered.
  explicit EnetClientTransport(uint32_t connectTimeoutMs = 3000);
  ~EnetClientTransport() override;

  bool Connect(const std::string& host, uint16_t port) override;
  void Send(Channel channel, std::span<const uint8_t> bytes) override;
  void Flush() override;
  bool Poll(Event& out) override;
  void Disconnect() override;
  uint32_t RoundTripMs() const override;

 private:
  _ENetHost* host_ = nullptr;
  _ENetPeer* peer_ = nullptr;
  uint32_t connectTimeoutMs_;
  bool connected_ = false;
  bool closed_ = false;
  bool closeReported_ = true;
};

}  // namespace arena::net
