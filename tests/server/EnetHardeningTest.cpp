// The server's ENet host against hostile datagrams, over real loopback sockets: commands that
// would wait without a bound, forged and half-open connects, and refusals with a reason.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/net/ConnectChallenge.h"
#include "platform/net/EnetClientTransport.h"
#include "platform/net/EnetLibrary.h"
#include "server/DatagramGuard.h"
#include "server/EnetServerHost.h"
#include "tests/server/NetWorld.h"
#include "tests/server/RawDatagrams.h"

namespace arena::test {
namespace {

using server::DropReason;

bool PumpUntil(const std::function<void()>& pump, const std::function<bool()>& done, int timeoutMs = 5000) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < until) {
    pump();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

// A plain ENet client host connected to the server through the challenge.
struct RawClient {
  ENetHost* host = nullptr;
  ENetPeer* peer = nullptr;
  bool connected = false;
  bool closed = false;
  explicit RawClient(server::EnetServerHost& server) {
    net::EnsureEnetInitialized();
    host = enet_host_create(nullptr, 1, 3, 0, 0);
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = server.Port();
    uint32_t cookie = 0;
    if (!net::ConnectChallenge::FetchCookie(host, address.host, address.port, 2000, cookie,
                                            [&] { server.ServiceOnce(0); }))
      return;
    peer = enet_host_connect(host, &address, 3, cookie);
  }
  ~RawClient() {
    if (peer && !closed) enet_peer_reset(peer);
    enet_host_destroy(host);
  }
  void Service() {
    ENetEvent e;
    while (enet_host_service(host, &e, 0) > 0) {
      if (e.type == ENET_EVENT_TYPE_CONNECT) connected = true;
      if (e.type == ENET_EVENT_TYPE_DISCONNECT) closed = true;
      if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
    }
  }
};

// ENet queues a command that waits for a reliable sequence number that never comes; with no
// data it escapes ENet's cap on waiting data, so one connection could grow the server's
// memory without bound. Such datagrams are dropped before ENet, counted, and the sender is
// closed for abuse, while a good client stays unaffected.
TEST(EnetHardening, CommandsThatWouldWaitForEverAreDroppedAndTheSenderClosed) {
  server::EnetServerHost::Options o;
  server::EnetServerHost server(o);
  std::string error;
  ASSERT_TRUE(server.Start(error)) << error;
  TestPeer good(NetClient::Clock{}, std::make_unique<net::EnetClientTransport>(2000), "127.0.0.1", server.Port(),
                "good");
  RawClient bad(server);
  ASSERT_NE(bad.peer, nullptr);
  auto pump = [&] {
    server.ServiceOnce(0);
    bad.Service();
    good.client.Service();
  };
  ASSERT_TRUE(PumpUntil(pump, [&] { return bad.connected && good.client.IsConnected(); }));

  // Empty unreliable sends waiting on reliable number 5 of channel 1 (150 per datagram).
  auto emptyWaiting = [&](uint16_t first) {
    std::vector<uint8_t> d = PeerHeader(bad.peer);
    for (uint16_t i = 0; i < 150; ++i) {
      d.push_back(ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE);
      d.push_back(1);
      PutBE16(d, 5);
      PutBE16(d, uint16_t(first + i));
      PutBE16(d, 0);
    }
    return d;
  };
  // Reliable one-byte sends far ahead of channel 0, and unreliable ones waiting behind them.
  auto farAhead = [&](uint16_t first) {
    std::vector<uint8_t> d = PeerHeader(bad.peer);
    for (uint16_t i = 0; i < 100; ++i) {
      d.push_back(ENET_PROTOCOL_COMMAND_SEND_RELIABLE);
      d.push_back(0);
      PutBE16(d, uint16_t(1000 + first + i));
      PutBE16(d, 1);
      d.push_back(uint8_t(net::MsgType::Hello));
    }
    return d;
  };
  auto waitingOne = [&](uint16_t seq) {
    std::vector<uint8_t> d = PeerHeader(bad.peer);
    d.push_back(ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE);
    d.push_back(2);
    PutBE16(d, 3);  // channel 2 never had a reliable command
    PutBE16(d, seq);
    PutBE16(d, 1);
    d.push_back(uint8_t(net::MsgType::State));
    return d;
  };
  size_t mostWaiting = 0;
  for (uint16_t k = 0; k < 40 && !bad.closed; ++k) {
    SendRaw(bad.host, bad.peer, emptyWaiting(uint16_t(k * 150)));
    SendRaw(bad.host, bad.peer, farAhead(uint16_t(k * 100)));
    SendRaw(bad.host, bad.peer, waitingOne(k));
    pump();
    mostWaiting = std::max(mostWaiting, server.WaitingIncomingCommands());
  }
  PumpUntil(
      pump, [&] { return bad.closed; }, 3000);
  const auto& m = server.Server().Metrics();
  EXPECT_LE(mostWaiting, 3u * server::DatagramGuard::kMaxReliableAhead);
  EXPECT_GT(m.Drops(DropReason::EmptySend), 0u);
  EXPECT_GT(m.Drops(DropReason::SequenceAhead), 0u);
  EXPECT_TRUE(bad.closed) << "closed for abuse";
  EXPECT_EQ(m.AbuseDisconnects(), 1u);
  EXPECT_TRUE(good.client.IsConnected());
  EXPECT_EQ(server.Server().PeerCount(), 1u);
}

// Forged connects from many addresses that never see an answer take no slot: a player gets in
// at once, and a connect that is never completed loses its slot after the short timeout.
TEST(EnetHardening, ForgedAndHalfOpenConnectsKeepNobodyOut) {
  server::EnetServerHost::Options o;
  o.maxPeers = 16;
  o.halfOpenTimeoutMs = 300;
  server::EnetServerHost server(o);
  std::string error;
  ASSERT_TRUE(server.Start(error)) << error;
  std::mt19937 random(7);
  std::vector<std::unique_ptr<UdpSender>> senders;
  for (uint8_t a = 2; a < 12; ++a) senders.push_back(std::make_unique<UdpSender>(a));
  for (int i = 0; i < 320; ++i) {
    senders[size_t(i) % senders.size()]->SendTo(server.Port(), ForgedConnect(random(), random()));
    if (i % 32 == 0) server.ServiceOnce(0);
  }
  for (int i = 0; i < 20; ++i) server.ServiceOnce(1);
  EXPECT_GE(server.Server().Metrics().Drops(DropReason::ConnectWithoutCookie), 300u);

  // A connect with a good cookie whose client never answers again: its slot comes back.
  RawClient halfOpen(server);
  ASSERT_NE(halfOpen.peer, nullptr);
  halfOpen.Service();  // the CONNECT goes out; the verify that comes back is never acknowledged
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(800);
  while (std::chrono::steady_clock::now() < until) server.ServiceOnce(5);
  EXPECT_EQ(server.Server().Metrics().Drops(DropReason::HalfOpenTimeout), 1u);

  TestPeer player(NetClient::Clock{}, std::make_unique<net::EnetClientTransport>(2000), "127.0.0.1", server.Port(),
                  "p");
  auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(PumpUntil(
      [&] {
        server.ServiceOnce(0);
        player.client.Service();
      },
      [&] { return player.client.IsConnected(); }, 2000));
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(ms, 1000) << "a player gets in at once";
  EXPECT_GE(server.Server().Metrics().Challenges(), 2u);
}

// A burst of connects arrives faster than one service pass reads it: the socket holds the whole
// burst, so every request is answered in the first round instead of waiting for ENet's resends
// (which double: 0.5, 1.5, 3.5 s ...). 3,000 requests; ENet's own buffer held about 600.
TEST(EnetHardening, AConnectBurstIsHeldWholeByTheSocket) {
  server::EnetServerHost::Options o;
  server::EnetServerHost server(o);
  std::string error;
  ASSERT_TRUE(server.Start(error)) << error;
  if (server.ReceiveBufferBytes() < o.socketBufferBytes)
    GTEST_SKIP() << "the kernel grants " << server.ReceiveBufferBytes() << " bytes (net.core.rmem_max)";
  constexpr uint32_t kBurst = 3000;
  UdpSender sender;
  for (uint32_t i = 0; i < kBurst; ++i) sender.SendTo(server.Port(), net::ConnectChallenge::Request(i));
  PumpUntil([&] { server.ServiceOnce(0); }, [&] { return server.Server().Metrics().Challenges() >= kBurst; }, 3000);
  EXPECT_EQ(server.Server().Metrics().Challenges(), kBurst);
}

// Over the per-address cap, or with every slot taken, a connect is refused with its reason at
// once (not left to time out), the client says the server is full, and the refusal is counted.
TEST(EnetHardening, RefusedConnectsSayServerFullAtOnce) {
  struct Case {
    size_t maxPeers, perAddress;
    DropReason counted;
  };
  for (const Case& c : {Case{8, 2, DropReason::TooManyFromAddress}, Case{2, 8, DropReason::ServerFull}}) {
    server::EnetServerHost::Options o;
    o.maxPeers = c.maxPeers;
    o.maxPeersPerAddress = c.perAddress;
    server::EnetServerHost server(o);
    std::string error;
    ASSERT_TRUE(server.Start(error)) << error;
    std::vector<std::unique_ptr<TestPeer>> clients;
    auto pump = [&] {
      server.ServiceOnce(0);
      for (auto& p : clients) p->client.Service();
    };
    for (const char* name : {"a", "b"}) {
      clients.push_back(std::make_unique<TestPeer>(
          NetClient::Clock{}, std::make_unique<net::EnetClientTransport>(10000), "127.0.0.1", server.Port(), name));
    }
    ASSERT_TRUE(PumpUntil(pump, [&] { return clients[0]->client.IsConnected() && clients[1]->client.IsConnected(); }));
    clients.push_back(std::make_unique<TestPeer>(NetClient::Clock{}, std::make_unique<net::EnetClientTransport>(10000),
                                                 "127.0.0.1", server.Port(), "c"));
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(PumpUntil(
        pump, [&] { return clients[2]->client.State() == NetClient::ClientState::Disconnected; }, 9000));
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(ms, 2000) << "refused at once, not after the connect timeout";
    EXPECT_TRUE(clients[2]->Has("disconnected ServerFull")) << clients[2]->events.back();
    EXPECT_EQ(server.Server().Metrics().Drops(c.counted), 1u);
    EXPECT_TRUE(clients[0]->client.IsConnected() && clients[1]->client.IsConnected());
  }
}

}  // namespace
}  // namespace arena::test
