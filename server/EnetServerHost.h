#pragma once
// The room server on an ENet host: binds the address, turns ENet events into RoomServer
// calls, and sends each outgoing message as one packet shared by all its recipients. One
// thread calls ServiceOnce() in a loop.
//
// In front of ENet (the host's intercept hook, before ENet parses a datagram):
// - the connect challenge (platform/net/ConnectChallenge.h): a CONNECT gets a peer slot only
//   with the cookie for its address, so forged connects hold no slot;
// - a CONNECT over the per-address cap or with every slot taken is refused with its reason
//   (the client shows "server full"), never left unanswered;
// - fragment commands, empty sends and commands far ahead of their channel's sequence are
//   dropped (FragmentFilter, DatagramGuard) and counted; the sender's abuse score grows.
// Every 100 ms: a peer that has not completed its connection within halfOpenTimeoutMs loses
// its slot, and a peer whose send queue passes maxQueuedSendBytes is closed.
//
// Memory one connection can hold: its waiting incoming commands (at most 256 reliable ones
// per channel, and at most maxWaitingBytes of their data: 1 MiB), its send queue (at most
// maxQueuedSendBytes: 4 MiB, checked every 100 ms) and its dispatched messages (drained on
// every service), plus ENet's fixed per-peer state and the room server's per-peer state.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "server/ConnectCookie.h"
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
    bool connectChallenge = true;         // off only to measure what it protects against
    bool datagramGuard = true;            // likewise: DatagramGuard's checks
    uint32_t halfOpenTimeoutMs = 3000;    // a connection must complete within this
    // Kernel receive and send buffers of the socket. ENet's own 256 KiB holds about 500 small
    // datagrams: a burst of connects beyond that is lost and resent in ENet's doubling rounds
    // (0.5, 1.5, 3.5, 7.5 s ...). The kernel caps the request at net.core.rmem_max/wmem_max.
    size_t socketBufferBytes = 4 << 20;
    size_t maxWaitingBytes = 1 << 20;     // per peer: data of received commands not yet deliverable
    size_t maxQueuedSendBytes = 4 << 20;  // per peer: data queued or in flight towards it
    RoomServer::Options room;
  };

  explicit EnetServerHost(Options options);
  ~EnetServerHost() override;
  EnetServerHost(const EnetServerHost&) = delete;
  EnetServerHost& operator=(const EnetServerHost&) = delete;

  // Binds and listens. False (with a message) if the address is taken or invalid.
  bool Start(std::string& error);
  uint16_t Port() const { return port_; }
  // The receive buffer the kernel granted the socket (it may be less than asked for).
  size_t ReceiveBufferBytes() const;
  // Waits up to timeoutMs for traffic, handles everything that arrived, then flushes.
  void ServiceOnce(uint32_t timeoutMs);
  // Tells every peer the server is going away and gives ENet a moment to deliver it.
  void Shutdown();

  RoomServer& Server() { return server_; }
  // The metrics report with current gauges and round-trip samples of connected peers.
  std::string Report();
  uint64_t FragmentDrops() const { return fragmentDrops_; }
  // Peer slots in use, half-open ones included (for tests and benchmarks).
  size_t HeldSlots() const;
  // Commands ENet holds for all peers, waiting for earlier ones (for tests and metrics).
  size_t WaitingIncomingCommands() const;

  // ServerTransport
  void Send(std::span<const net::PeerId> to, net::Channel channel, std::span<const uint8_t> bytes) override;
  void Disconnect(net::PeerId peer, net::RefuseReason reason) override;

 private:
  static int Intercept(_ENetHost* host, _ENetEvent* event);
  int InterceptDatagram();
  void AnswerChallenge(const uint8_t* data, size_t length);
  bool AdmitConnect(uint32_t connectId, uint32_t cookie);
  void SendRaw(const std::vector<uint8_t>& bytes);
  void Sweep(uint64_t nowMs);
  void Forget(_ENetPeer* peer);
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
  ConnectCookie cookie_;
  std::vector<uint64_t> halfOpenSince_;  // per peer slot: when it was first seen half open (0: not)
  uint64_t nextSweepMs_ = 0;
  std::vector<std::pair<net::PeerId, DropReason>> transportDrops_;  // weighed after the service
};

}  // namespace arena::server
