#pragma once
// ClientTransport over ENet: one client host with one peer and the protocol's three channels.
// Connecting first passes the server's connect challenge (platform/net/ConnectChallenge.h):
// a cookie request, resent every 250 ms, then the ENet connect carrying the cookie. A refusal
// the server sends instead of a slot (server full, too many from this address) ends the
// attempt at once with its reason.
#include <cstdint>
#include <string>

#include "platform/net/ClientTransport.h"

struct _ENetHost;
struct _ENetPeer;
struct _ENetEvent;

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
  std::unique_ptr<ClientTransport> Fresh() const override;

 private:
  static int Intercept(_ENetHost* host, _ENetEvent* event);
  uint64_t NowMs() const;
  void SendCookieRequest();

  _ENetHost* host_ = nullptr;
  _ENetPeer* peer_ = nullptr;
  uint32_t connectTimeoutMs_;
  bool connected_ = false;
  bool closed_ = false;
  bool closeReported_ = true;
  uint32_t serverHost_ = 0;
  uint16_t serverPort_ = 0;
  bool awaitingCookie_ = false;
  bool cookieArrived_ = false;
  uint32_t nonce_ = 0;
  uint32_t cookie_ = 0;
  uint64_t giveUpAtMs_ = 0;
  uint64_t nextRequestMs_ = 0;
  uint8_t refusedReason_ = 0;  // a refusal of our connect, until Poll reports it
};

}  // namespace arena::net
