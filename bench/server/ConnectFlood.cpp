// Measures, over loopback, what a hostile sender costs the room server, with the defences on
// and (for comparison) off:
// 1. a flood of forged 52-byte CONNECTs (1,280 every 2 s from 40 source addresses, 127.0.0.2..41)
//    against a 1,024-slot server while a player tries to connect every 1.5 s: how many get in,
//    how fast, and how many slots the flood holds;
// 2. one connection sending 16 MB of empty commands that wait for a reliable sequence number
//    that never comes: the server process's memory growth.
// Usage: arena_connect_flood [off]   (off: the connect challenge, the half-open timeout and the
// datagram checks disabled, as the server was before them). Prints its figures.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/ConnectChallenge.h"
#include "platform/net/EnetClientTransport.h"
#include "platform/net/EnetLibrary.h"
#include "platform/net/NetClient.h"
#include "server/EnetServerHost.h"
#include "tests/server/RawDatagrams.h"

using namespace arena;
using Clock = std::chrono::steady_clock;

namespace {

// Takes the second field of statm, the resident pages of this whole process, and scales it by the
// page size: with 4096-byte pages, 1000 pages give 4000. An unreadable file gives 0.
long RssKb() {
  std::ifstream in("/proc/self/statm");
  long pages = 0, resident = 0;
  in >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

server::EnetServerHost::Options ServerOptions(bool defended) {
  server::EnetServerHost::Options o;
  o.maxPeers = 1024;
  o.connectChallenge = defended;
  o.datagramGuard = defended;
  // The undefended 60 s is longer than the 13 s flood, so in that run no half-open slot is freed
  // by this timeout.
  o.halfOpenTimeoutMs = defended ? 3000 : 60000;
  return o;
}

// Server, forged senders and player all take turns in one loop on this thread, so the time spent
// sending a burst also delays the player, as part of the measured connect time.
void Flood(bool defended) {
  server::EnetServerHost server(ServerOptions(defended));
  std::string error;
  if (!server.Start(error)) {
    std::printf("cannot start: %s\n", error.c_str());
    return;
  }
  std::vector<std::unique_ptr<test::UdpSender>> senders;
  for (int a = 2; a < 42; ++a) senders.push_back(std::make_unique<test::UdpSender>(uint8_t(a)));
  // A fixed seed makes every run forge the same sequence of CONNECTs.
  std::mt19937 random(1);
  auto start = Clock::now();
  auto elapsedMs = [&] { return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count(); };
  long nextBurst = 0, nextAttempt = 500;
  int attempts = 0, admitted = 0;
  std::vector<long> connectMs;
  std::unique_ptr<net::NetClient> player;
  long attemptAt = 0;
  size_t peakHeld = 0;
  while (elapsedMs() < 13000) {
    long now = elapsedMs();
    // Bursts fall due at 0, 2, ... 12 s, seven within the 13 s loop. Adding to the due time rather
    // than to now keeps a late burst from shifting the later ones.
    if (now >= nextBurst) {
      // One burst is larger than the 1,024 slots. Taken in turn, the 40 senders send 32 CONNECTs
      // each.
      for (int i = 0; i < 1280; ++i)
        senders[size_t(i) % senders.size()]->SendTo(server.Port(), test::ForgedConnect(random()));
      nextBurst += 2000;
    }
    // Only one attempt runs at a time. If one outlasts its 1.5 s, the next starts as soon as it
    // ends, since nextAttempt is already past. The eighth is due at 11 s, which leaves it 2 s to
    // finish.
    if (!player && now >= nextAttempt && attempts < 8) {
      player = std::make_unique<net::NetClient>();
      player->Connect(std::make_unique<net::EnetClientTransport>(1500), "127.0.0.1", server.Port());
      attemptAt = now;
      attempts += 1;
      nextAttempt += 1500;
    }
    server.ServiceOnce(1);
    if (player) {
      player->Service();
      // Either outcome clears player so that the next attempt can start. An attempt that fails, or
      // is still pending when the loop ends, stays counted in attempts but not in admitted.
      if (player->IsConnected()) {
        admitted += 1;
        connectMs.push_back(elapsedMs() - attemptAt);
        player.reset();
      } else if (player->State() == net::NetClient::ClientState::Disconnected) {
        player.reset();
      }
    }
    peakHeld = std::max(peakHeld, server.HeldSlots());
  }
  std::sort(connectMs.begin(), connectMs.end());
  const auto& m = server.Server().Metrics();
  std::printf("connect flood (%s): 7 bursts of 1280 forged CONNECTs from 40 addresses; players admitted %d of %d",
              defended ? "defended" : "undefended", admitted, attempts);
  if (!connectMs.empty())
    std::printf(", connect time median %ld ms, worst %ld ms", connectMs[connectMs.size() / 2], connectMs.back());
  std::printf(
      "; peak slots held %zu of 1024; connect-without-cookie=%llu half-open-timeout=%llu server-full=%llu "
      "too-many-from-address=%llu challenges=%llu\n",
      peakHeld, (unsigned long long)m.Drops(server::DropReason::ConnectWithoutCookie),
      (unsigned long long)m.Drops(server::DropReason::HalfOpenTimeout),
      (unsigned long long)m.Drops(server::DropReason::ServerFull),
      (unsigned long long)m.Drops(server::DropReason::TooManyFromAddress), (unsigned long long)m.Challenges());
}

// Opens one genuine ENet connection, then sends hand-built datagrams in that peer's name and
// watches how many commands the server keeps and how far memory grows.
void WaitingFlood(bool defended) {
  server::EnetServerHost server(ServerOptions(defended));
  std::string error;
  if (!server.Start(error)) return;
  net::EnsureEnetInitialized();
  ENetHost* client = enet_host_create(nullptr, 1, 3, 0, 0);
  ENetAddress address{};
  enet_address_set_host_ip(&address, "127.0.0.1");
  address.port = server.Port();
  uint32_t cookie = 0;
  // The callback runs the server while the client waits for its cookie; both live on this thread,
  // so without it nobody would answer. The cookie then travels as the connect data.
  net::ConnectChallenge::FetchCookie(client, address.host, address.port, 2000, cookie, [&] { server.ServiceOnce(0); });
  ENetPeer* peer = enet_host_connect(client, &address, 3, cookie);
  bool connected = false, closed = false;
  // Drains the client's pending events without waiting. Received packets belong to the caller and
  // must be destroyed here.
  auto pumpClient = [&] {
    ENetEvent e;
    while (enet_host_service(client, &e, 0) > 0) {
      if (e.type == ENET_EVENT_TYPE_CONNECT) connected = true;
      if (e.type == ENET_EVENT_TYPE_DISCONNECT) closed = true;
      if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
    }
  };
  for (int i = 0; i < 2000 && !connected; ++i) {
    server.ServiceOnce(1);
    pumpClient();
  }
  // Read after the connection attempt, so that its setup cost is not part of the growth.
  const long before = RssKb();
  size_t sent = 0;
  uint32_t counter = 0;  // unreliable numbers 0..65535 behind each of the reliable numbers 5, 6, 7 ...
  size_t mostWaiting = 0;
  while (sent < 16u << 20) {
    std::vector<uint8_t> d = test::PeerHeader(peer);
    for (int i = 0; i < 150; ++i) {
      d.push_back(ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE);
      d.push_back(1);
      // Must be computed before the next line advances counter. Counter 65535 gives the pair 5,
      // 65535 and counter 65536 gives 6, 0, so the pairs do not repeat when the 16-bit number
      // wraps.
      test::PutBE16(d, uint16_t(5 + counter / 65536));
      test::PutBE16(d, uint16_t(counter++));
      // A data length of zero: each command costs the sender 8 bytes, 1,200 per datagram besides
      // the header.
      test::PutBE16(d, 0);
    }
    test::SendRaw(client, peer, d);
    sent += d.size();
    // True just for the datagram that reaches or crosses a 2 MB boundary, as only then is the
    // remainder smaller than one datagram.
    if (sent % (2u << 20) < d.size())
      std::printf("  after %zu MB: server RSS %+ld MB, commands waiting %zu\n", sent >> 20, (RssKb() - before) / 1024,
                  server.WaitingIncomingCommands());
    // Serves the server after every 32 datagrams. Left much longer, they would overflow its socket
    // buffer and the kernel would drop them before the server could count them.
    if ((sent / d.size()) % 32 == 0) {
      server.ServiceOnce(0);
      pumpClient();
      mostWaiting = std::max(mostWaiting, server.WaitingIncomingCommands());
    }
  }
  // Lets the server work through what is still queued before the final figures are read.
  for (int i = 0; i < 50; ++i) server.ServiceOnce(1);
  mostWaiting = std::max(mostWaiting, server.WaitingIncomingCommands());
  const long after = RssKb();
  std::printf(
      "waiting-command flood (%s): 16 MB of empty commands from one connection; server RSS %+ld MB, "
      "most commands held waiting %zu, sender closed for abuse: %s, empty-send drops %llu\n",
      defended ? "defended" : "undefended", (after - before) / 1024, mostWaiting,
      server.Server().Metrics().AbuseDisconnects() ? "yes" : "no",
      (unsigned long long)server.Server().Metrics().Drops(server::DropReason::EmptySend));
  // After a disconnect event ENet has already reset the peer, so only one still open is reset
  // here.
  if (peer && !closed) enet_peer_reset(peer);
  enet_host_destroy(client);
}

}  // namespace

int main(int argc, char** argv) {
  const bool defended = !(argc > 1 && std::strcmp(argv[1], "off") == 0);
  // Line buffering shows the progress lines as they are printed, even when the output goes to a
  // pipe or file.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  net::EnsureEnetInitialized();
  Flood(defended);
  WaitingFlood(defended);
  return 0;
}
