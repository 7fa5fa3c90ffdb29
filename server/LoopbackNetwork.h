#pragma once
// A room server and any number of client connections in one process, with time advanced by
// hand: nothing happens until Advance(ms). Every datagram takes `latencyMs`; state-stream
// messages (channel 2) are lost with probability `stateLoss` (seeded, reproducible);
// reliable channels are never lost and keep their order. Used by the tests, the soak program
// and the fuzzers. Not thread-safe: one thread drives everything.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/net/ClientTransport.h"
#include "server/RoomServer.h"
#include "server/ServerTransport.h"

namespace arena::server {

class LoopbackNetwork final : public ServerTransport {
 public:
  struct Options {
    uint32_t latencyMs = 5;
    double stateLoss = 0.0;
    uint64_t seed = 1;
    RoomServer::Options server;
  };

  explicit LoopbackNetwork(Options options);
  ~LoopbackNetwork() override;

  RoomServer& Server() { return server_; }
  uint64_t NowMs() const { return nowMs_; }
  std::function<uint64_t()> Clock() {
    return [this] { return nowMs_; };
  }
  void SetLatency(uint32_t ms) { options_.latencyMs = ms; }
  void SetStateLoss(double p) { options_.stateLoss = p; }
  // While unreachable, new connections get no answer (their clients time out).
  void SetReachable(bool reachable) { reachable_ = reachable; }

  // A new client-side endpoint. It must be destroyed before this network.
  std::unique_ptr<net::ClientTransport> NewTransport();
  // Moves time forward by `ms`, delivering every datagram due by then, in due order (and
  // telling the server the time, so held places run out).
  void Advance(uint32_t ms);
  // The connection of `transport` (an endpoint of this network) drops as a dead link does:
  // what is in flight to or from it is lost and nothing more gets through, and
  // its client and the server hear of it after their own timeouts, `clientNoticesAfterMs` and
  // `serverNoticesAfterMs` from now. False if it is not ours.
  bool Cut(net::ClientTransport* transport, uint32_t clientNoticesAfterMs, uint32_t serverNoticesAfterMs);
  size_t InFlight() const { return queue_.size(); }

  // ServerTransport
  void Send(std::span<const net::PeerId> to, net::Channel channel, std::span<const uint8_t> bytes) override;
  void Disconnect(net::PeerId peer, net::RefuseReason reason) override;

 private:
  class Endpoint;
  friend class Endpoint;
  enum class Kind { Connect, Data, Disconnect };
  struct Datagram {
    bool toServer = true;
    Kind kind = Kind::Data;
    net::PeerId peer = 0;
    net::Channel channel = net::Channel::Control;
    std::vector<uint8_t> bytes;
    uint32_t reason = 0;
    bool timedOut = false;
  };

  void Enqueue(Datagram d);
  bool Lost(net::Channel channel);
  void Deliver(Datagram& d);

  Options options_;
  RoomServer server_;
  uint64_t nowMs_ = 0;
  uint64_t nextSeq_ = 0;
  net::PeerId nextPeer_ = 1;
  std::map<std::pair<uint64_t, uint64_t>, Datagram> queue_;  // (due, seq)
  std::unordered_map<net::PeerId, Endpoint*> endpoints_;
  std::unordered_set<net::PeerId> cut_;
  bool reachable_ = true;
  std::mt19937_64 rng_;
};

}  // namespace arena::server
