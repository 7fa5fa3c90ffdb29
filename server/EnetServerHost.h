#pragma once
// The room server on an ENet host: binds the address, turns ENet events into RoomServer
// calls, drops fragment commands from clients before ENet parses them (the host's intercept
// hook), caps connections per source address, and sends each outgoing message as one packet
// shared by all its recipients. One thread calls ServiceOnce() in a loop.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "server/RoomServer.h"
#include "server/ServerTransport.h"

struct _ENetHost;
struct _ENetPeer;
struct _ENetEvent;

namespace arena::server {

class EnetServerHost final : public ServerTransport {
 public:
  struct Options {
    std::string bind = "127.0.0.1";
    uint16_t port = 0;  // 0 = any free port (see Port())
    size_t maxPeers = 1024;
    size_t maxPeersPerAddress = 32;
    RoomServer::Options room;
  };

  explicit EnetServerHost(Options options);
  ~EnetServerHost() override;
  EnetServerHost(const EnetServerHost&) = delete;
  EnetServerHost& operator=(const EnetServerHost&) = delete;

  // Binds and listens. False (with a message) if the address is taken or invalid.
  bool Start(std::string& error);
  uint16_t Port() const { return port_; }
  // Waits up to timeoutMs for traffic, handles everything that arrived, then flushes.
  void ServiceOnce(uint32_t timeoutMs);
  // Tells every peer the server is going away and gives ENet a moment to deliver it.
  void Shutdown();

  RoomServer& Server() { return server_; }
  // The metrics report with current gauges and round-trip samples of connected peers.
  std::string Report();
  uint64_t FragmentDrops() const { return fragmentDrops_; }

  // ServerTransport
  void Send(std::span<const net::PeerId> to, net::Channel channel, std::span<const uint8_t> bytes) override;
  void Disconnect(net::PeerId peer, net::RefuseReason reason) override;

 private:
  static int Intercept(_ENetHost* host, _ENetEvent* event);
  void HandleEvent(_ENetEvent& e);
  uint64_t NowMs() const;

  Options options_;
  RoomServer server_;
  _ENetHost* host_ = nullptr;
  uint16_t port_ = 0;
  net::PeerId nextPeer_ = 1;
  std::unordered_map<net::PeerId, _ENetPeer*> peers_;
  std::unordered_map<uint32_t, size_t> perAddress_;
  uint64_t fragmentDrops_ = 0;
};

}  // namespace arena::server
