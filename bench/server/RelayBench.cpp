// Relay benchmark, loopback only, bounded in time. For each room count it runs, side by side:
//   baseline: a raw ENet fan-out server of our own (each message rebroadcast to the other 7
//             peers of its 8-peer group; no protocol, no checks): the practical ceiling;
//   relay:    arena's room server (EnetServerHost) under the game profile.
// Game profile: 8-player rooms; per player one state message every 40 ms (2 observed
// components on one view, 64-200 bytes) and 2 calls per second; clients flush every 20 ms.
// The server runs in a child process (its CPU and memory are measured alone); clients run on
// several threads of this process, each thread one ENet host with many peers.
// Prints messages/s delivered, server CPU (fraction of one core), latency p50/p99 and the
// relay's added latency, bytes per player per second, server memory per connected client, and
// the most rooms whose p99 added latency stays within 5 ms.
#include <enet/enet.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/ConnectChallenge.h"
#include "platform/net/EnetLibrary.h"
#include "platform/net/NetCodec.h"
#include "server/EnetServerHost.h"

using namespace arena;
using namespace arena::net;
using Clock = std::chrono::steady_clock;

namespace {

uint64_t NowNs() {
  return uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count());
}

// ---- server side (child process) ------------------------------------------------------

volatile sig_atomic_t gStop = 0;
void OnTerm(int) { gStop = 1; }

void RunBaselineServer(uint16_t port) {
  EnsureEnetInitialized();
  ENetAddress address{};
  enet_address_set_host_ip(&address, "127.0.0.1");
  address.port = port;
  ENetHost* host = enet_host_create(&address, 4095, 3, 0, 0);
  if (!host) _exit(3);
  std::vector<std::vector<ENetPeer*>> groups(4096);  // by the group the client names at connect
  while (!gStop) {
    ENetEvent e;
    int r = enet_host_service(host, &e, 1);
    while (r > 0) {
      if (e.type == ENET_EVENT_TYPE_CONNECT) {
        size_t g = std::min<size_t>(e.data, groups.size() - 1);
        groups[g].push_back(e.peer);
        e.peer->data = reinterpret_cast<void*>(uintptr_t(g + 1));
      } else if (e.type == ENET_EVENT_TYPE_RECEIVE) {
        // One outgoing packet shared by the 7 recipients, as the relay does.
        auto& group = groups[reinterpret_cast<uintptr_t>(e.peer->data) - 1];
        uint32_t flags = e.channelID == 2 ? 0 : ENET_PACKET_FLAG_RELIABLE;
        ENetPacket* out = enet_packet_create(e.packet->data, e.packet->dataLength, flags);
        enet_packet_destroy(e.packet);
        for (ENetPeer* other : group) {
          if (other != e.peer) enet_peer_send(other, e.channelID, out);
        }
        if (out->referenceCount == 0) enet_packet_destroy(out);
      }
      r = enet_host_service(host, &e, 0);
    }
    enet_host_flush(host);
  }
  enet_host_destroy(host);
}

void RunRelayServer(uint16_t port) {
  server::EnetServerHost::Options o;
  o.port = port;
  o.maxPeers = 4095;
  o.maxPeersPerAddress = 4095;
  o.room.maxRooms = 1000;
  server::EnetServerHost host(o);
  std::string error;
  if (!host.Start(error)) _exit(3);
  while (!gStop) host.ServiceOnce(1);
  if (getenv("ARENA_BENCH_VERBOSE")) std::fprintf(stderr, "%s", host.Report().c_str());
}

struct Child {
  pid_t pid = -1;
};

// The server gets CPU 0 to itself (as far as this program goes); client threads use the rest.
void PinTo(int firstCpu, int count) {
  cpu_set_t set;
  CPU_ZERO(&set);
  for (int i = 0; i < count; ++i) CPU_SET(firstCpu + i, &set);
  pthread_setaffinity_np(pthread_self(), sizeof set, &set);
}

Child StartServer(bool relay, uint16_t port) {
  Child c;
  c.pid = fork();
  if (c.pid == 0) {
    PinTo(0, 1);
    signal(SIGTERM, OnTerm);
    if (relay)
      RunRelayServer(port);
    else
      RunBaselineServer(port);
    _exit(0);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  return c;
}

void StopServer(Child& c) {
  kill(c.pid, SIGTERM);
  int status = 0;
  waitpid(c.pid, &status, 0);
}

// Server CPU seconds (user + system) and resident memory in KiB, from /proc.
double CpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t close = s.rfind(')');
  std::vector<std::string> f;
  size_t pos = close + 2;
  while (pos < s.size()) {
    size_t sp = s.find(' ', pos);
    f.push_back(s.substr(pos, sp - pos));
    if (sp == std::string::npos) break;
    pos = sp + 1;
  }
  double ticks = double(sysconf(_SC_CLK_TCK));
  return (std::stod(f[11]) + std::stod(f[12])) / ticks;  // utime, stime
}

long RssKiB(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

// ---- client side -----------------------------------------------------------------------

struct Player {
  ENetPeer* peer = nullptr;
  int group = 0;
  int indexInGroup = 0;
  bool connected = false;
  bool welcomed = false;
  bool joinSent = false;
  bool joined = false;
  ActorNr actor = 0;
  uint64_t nextStateNs = 0;
  uint64_t nextCallNs = 0;
};

struct Shared {
  bool relay = false;
  uint16_t port = 0;
  std::atomic<int> ready{0};
  std::atomic<bool> go{false};
  std::atomic<bool> measuring{false};
  std::atomic<bool> stop{false};
};

struct ThreadResult {
  std::vector<uint32_t> latencyUs;
  uint64_t delivered = 0;
  uint64_t sentBytes = 0;
  uint64_t receivedBytes = 0;
  uint64_t sentMessages = 0;
};

class ClientThread {
 public:
  ClientThread(Shared& shared, int firstGroup, int groups, uint64_t seed)
      : shared_(shared), firstGroup_(firstGroup), groups_(groups), rng_(seed) {}

  void Run() {
    host_ = enet_host_create(nullptr, size_t(groups_) * 8, 3, 0, 0);
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = shared_.port;
    players_.resize(size_t(groups_) * 8);
    // The room server admits a connect only with the cookie of its address (one socket here).
    if (shared_.relay && !ConnectChallenge::FetchCookie(host_, address.host, address.port, 3000, cookie_))
      std::fprintf(stderr, "no cookie from the server\n");
    for (size_t i = 0; i < players_.size(); ++i) {
      Player& p = players_[i];
      p.group = firstGroup_ + int(i / 8);
      p.indexInGroup = int(i % 8);
      p.peer = enet_host_connect(host_, &address, 3, ConnectData(p));
      p.peer->data = reinterpret_cast<void*>(uintptr_t(i));
      enet_peer_timeout(p.peer, 0, 10000, 20000);
    }
    bool counted = false;
    while (!shared_.stop.load()) {
      Pump(1);
      if (!counted && AllReady()) {
        counted = true;
        shared_.ready.fetch_add(1);
      }
      if (shared_.go.load()) Stream();
    }
    result.sentBytes = sentBytes_;
    result.receivedBytes = receivedBytes_;
    for (auto& p : players_) enet_peer_disconnect_now(p.peer, 0);
    enet_host_flush(host_);
    enet_host_destroy(host_);
  }

  ThreadResult result;
  int disconnects = 0;
  std::string Progress() const {
    int c = 0, w = 0, j = 0;
    for (const auto& p : players_) {
      c += p.connected;
      w += p.welcomed;
      j += p.joined;
    }
    return std::to_string(disconnects) + " lost, " + std::to_string(c) + " connected, " + std::to_string(w) +
           " welcomed, " + std::to_string(j) + " joined of " + std::to_string(players_.size());
  }

 private:
  // The baseline server groups peers by their connect data; the room server wants its cookie.
  uint32_t ConnectData(const Player& p) const { return shared_.relay ? cookie_ : uint32_t(p.group); }

  void Connect(size_t i) {
    Player& p = players_[i];
    p.peer = enet_host_connect(host_, &address_, 3, ConnectData(p));
    p.peer->data = reinterpret_cast<void*>(uintptr_t(i));
    enet_peer_timeout(p.peer, 0, 10000, 20000);
  }

  bool AllReady() const {
    for (const auto& p : players_) {
      if (shared_.relay ? !p.joined : !p.connected) return false;
    }
    return true;
  }

  void SendRaw(Player& p, uint8_t channel, const std::vector<uint8_t>& bytes) {
    uint32_t flags = channel == 2 ? 0 : ENET_PACKET_FLAG_RELIABLE;
    enet_peer_send(p.peer, channel, enet_packet_create(bytes.data(), bytes.size(), flags));
  }

  template <class M>
  void SendMsg(Player& p, const M& m, uint8_t channel) {
    std::vector<uint8_t> bytes;
    NetCodec::EncodeClient(m, bytes);
    SendRaw(p, channel, bytes);
  }

  void Pump(uint32_t timeoutMs) {
    ENetEvent e;
    int r = enet_host_service(host_, &e, timeoutMs);
    while (r > 0) {
      Player& p = players_[reinterpret_cast<uintptr_t>(e.peer->data)];
      if (e.type == ENET_EVENT_TYPE_CONNECT) {
        p.connected = true;
        if (shared_.relay) {
          MsgHello h;
          h.gameVersion = "bench";
          SendMsg(p, h, 0);
        }
      } else if (e.type == ENET_EVENT_TYPE_RECEIVE) {
        Receive(p, e.packet->data, e.packet->dataLength);
        enet_packet_destroy(e.packet);
      } else if (e.type == ENET_EVENT_TYPE_DISCONNECT) {
        disconnects += 1;
      }
      r = enet_host_service(host_, &e, 0);
    }
    if (shared_.relay) Matchmake();
    enet_host_flush(host_);
  }

  void Matchmake() {
    for (size_t i = 0; i < players_.size(); ++i) {
      Player& p = players_[i];
      if (!p.welcomed || p.joinSent) continue;
      if (p.indexInGroup == 0) {
        MsgCreateRoom c;
        c.maxPlayers = 8;
        c.props = {{"g", NetValue(int32_t(p.group))}};
        c.lobbyKeys = {"g"};
        SendMsg(p, c, 0);
        p.joinSent = true;
      } else if (players_[i - size_t(p.indexInGroup)].joined) {
        MsgJoinRandom j;
        j.expected = {{"g", NetValue(int32_t(p.group))}};
        j.expectedMaxPlayers = 8;
        SendMsg(p, j, 0);
        p.joinSent = true;
      }
    }
  }

  void Record(uint64_t sentNs) {
    if (!shared_.measuring.load(std::memory_order_relaxed)) return;
    uint64_t now = NowNs();
    result.latencyUs.push_back(uint32_t(now > sentNs ? (now - sentNs) / 1000 : 0));
    result.delivered += 1;
  }

  void Receive(Player& p, const uint8_t* data, size_t size) {
    if (shared_.measuring.load(std::memory_order_relaxed)) receivedBytes_ += size;
    if (!shared_.relay) {
      uint64_t ts;
      if (size >= 9) {
        std::memcpy(&ts, data + 1, 8);
        Record(ts);
      }
      return;
    }
    if (size >= 19 && data[0] == uint8_t(MsgType::StateRelayed)) {
      uint64_t ts;
      std::memcpy(&ts, data + 11, 8);  // [type][sender 4][view 4][length 2][payload: timestamp ...]
      return Record(ts);
    }
    ServerMessage m;
    if (NetCodec::DecodeServer(std::span<const uint8_t>(data, size), m) != WireError::Ok) return;
    if (std::holds_alternative<MsgWelcome>(m)) {
      p.welcomed = true;
    } else if (auto* j = std::get_if<MsgRoomJoined>(&m)) {
      p.joined = true;
      p.actor = j->actor;
      MsgInstantiate inst;
      inst.body.viewIds = {p.actor * 1000 + 1};
      inst.body.templateName = "Player/Bench";
      SendMsg(p, inst, 1);
    } else if (auto* c = std::get_if<MsgCalled>(&m)) {
      if (c->body.args.size() >= 2) {
        uint64_t ts = (uint64_t(uint32_t(std::get<int32_t>(c->body.args[0]))) << 32) |
                      uint32_t(std::get<int32_t>(c->body.args[1]));
        Record(ts);
      }
    }
  }

  // Every 20 ms: queue what is due (states every 40 ms, calls every 500 ms), then flush.
  void Stream() {
    uint64_t now = NowNs();
    if (now < nextFlushNs_) return;
    nextFlushNs_ = now + 20'000'000;
    std::uniform_int_distribution<int> size(64, 200);
    for (auto& p : players_) {
      if (p.nextStateNs == 0) {
        p.nextStateNs = now + std::uniform_int_distribution<uint64_t>(0, 40'000'000)(rng_);
        p.nextCallNs = now + std::uniform_int_distribution<uint64_t>(0, 500'000'000)(rng_);
      }
      if (now >= p.nextStateNs) {
        p.nextStateNs += 40'000'000;
        SendState(p, size_t(size(rng_)), now);
      }
      if (now >= p.nextCallNs) {
        p.nextCallNs += 500'000'000;
        SendCall(p, now);
      }
    }
    enet_host_flush(host_);
  }

  void SendState(Player& p, size_t bytes, uint64_t now) {
    std::vector<uint8_t> payload(bytes, 0x5A);
    std::memcpy(payload.data(), &now, 8);
    if (!shared_.relay) {
      payload.insert(payload.begin(), 1);
      Count(payload.size());
      return SendRaw(p, 2, payload);
    }
    MsgState m;
    m.body.viewId = p.actor * 1000 + 1;
    m.body.payload = std::move(payload);
    std::vector<uint8_t> out;
    NetCodec::EncodeClient(m, out);
    Count(out.size());
    SendRaw(p, 2, out);
  }

  void SendCall(Player& p, uint64_t now) {
    if (!shared_.relay) {
      std::vector<uint8_t> payload(40, 0x33);
      payload[0] = 2;
      std::memcpy(payload.data() + 1, &now, 8);
      Count(payload.size());
      return SendRaw(p, 1, payload);
    }
    MsgCall m;
    m.body.viewId = p.actor * 1000 + 1;
    m.body.method = "SetBoolAnimator";
    m.body.target = CallTarget::Others;
    m.body.args = {NetValue(int32_t(now >> 32)), NetValue(int32_t(uint32_t(now))), NetValue(std::string("IsMove")),
                   NetValue(true)};
    std::vector<uint8_t> out;
    NetCodec::EncodeClient(m, out);
    Count(out.size());
    SendRaw(p, 1, out);
  }

  void Count(size_t bytes) {
    if (!shared_.measuring.load(std::memory_order_relaxed)) return;
    sentBytes_ += bytes;
    result.sentMessages += 1;
  }

  Shared& shared_;
  int firstGroup_;
  int groups_;
  std::mt19937_64 rng_;
  ENetHost* host_ = nullptr;
  uint32_t cookie_ = 0;
  ENetAddress address_{};
  std::vector<Player> players_;
  uint64_t nextFlushNs_ = 0;
  uint64_t sentBytes_ = 0;
  uint64_t receivedBytes_ = 0;
};

struct RunResult {
  bool ok = false;
  double deliveredPerSecond = 0;
  double cpuCores = 0;
  double p50Ms = 0, p99Ms = 0;
  double bytesPerPlayerSecond = 0;  // payload bytes sent + received by one player per second
  double kibPerClient = 0;
};

RunResult RunOnce(bool relay, int rooms, int threads, double seconds, uint16_t port) {
  Child server = StartServer(relay, port);
  long rssBefore = RssKiB(server.pid);
  Shared shared;
  shared.relay = relay;
  shared.port = port;
  // At most 48 rooms (384 peers) per client host: larger hosts lose handshake traffic under
  // this load on loopback, which would measure the client, not the server.
  threads = std::min(std::max(threads, (rooms + 47) / 48), rooms);
  std::vector<std::unique_ptr<ClientThread>> clients;
  std::vector<std::thread> workers;
  int first = 0;
  for (int t = 0; t < threads; ++t) {
    int groups = rooms / threads + (t < rooms % threads ? 1 : 0);
    clients.push_back(std::make_unique<ClientThread>(shared, first, groups, uint64_t(t + 1)));
    first += groups;
  }
  int cpus = int(std::thread::hardware_concurrency());
  for (auto& c : clients) {
    workers.emplace_back([&c, cpus] {
      if (cpus > 1) PinTo(1, cpus - 1);
      c->Run();
    });
  }
  RunResult r;
  auto deadline = Clock::now() + std::chrono::seconds(20);
  while (shared.ready.load() < threads && Clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  bool ready = shared.ready.load() == threads;
  long rssReady = RssKiB(server.pid);
  if (ready) {
    shared.go = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(700));  // warm-up
    double cpu0 = CpuSeconds(server.pid);
    auto t0 = Clock::now();
    shared.measuring = true;
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    shared.measuring = false;
    double elapsed = std::chrono::duration<double>(Clock::now() - t0).count();
    double cpu1 = CpuSeconds(server.pid);
    r.cpuCores = (cpu1 - cpu0) / elapsed;
    shared.stop = true;
    for (auto& w : workers) w.join();
    std::vector<uint32_t> all;
    uint64_t delivered = 0, bytes = 0;
    for (auto& c : clients) {
      all.insert(all.end(), c->result.latencyUs.begin(), c->result.latencyUs.end());
      delivered += c->result.delivered;
      bytes += c->result.sentBytes + c->result.receivedBytes;
    }
    std::sort(all.begin(), all.end());
    if (!all.empty()) {
      r.p50Ms = all[all.size() / 2] / 1000.0;
      r.p99Ms = all[std::min(all.size() - 1, size_t(double(all.size()) * 0.99))] / 1000.0;
    }
    r.deliveredPerSecond = double(delivered) / elapsed;
    r.bytesPerPlayerSecond = double(bytes) / elapsed / double(rooms * 8);
    // Growth during setup, plus ENet's per-peer tables that the host allocated up front.
    double enetPeerKiB = double(sizeof(ENetPeer) + 3 * sizeof(ENetChannel)) / 1024.0;
    r.kibPerClient = double(rssReady - rssBefore) / double(rooms * 8) + enetPeerKiB;
    r.ok = true;
  } else {
    std::fprintf(stderr, "setup timed out (%d of %d client threads ready)\n", shared.ready.load(), threads);
    for (auto& c : clients) std::fprintf(stderr, "  %s\n", c->Progress().c_str());
    shared.stop = true;
    for (auto& w : workers) w.join();
  }
  StopServer(server);
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 3;
  int threads = 6;
  int repeat = 2;
  std::vector<int> sweep = {16, 64, 125, 250, 300, 375};
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string flag = argv[i];
    if (flag == "--seconds")
      seconds = std::stod(argv[i + 1]);
    else if (flag == "--threads")
      threads = std::stoi(argv[i + 1]);
    else if (flag == "--repeat")
      repeat = std::max(1, std::stoi(argv[i + 1]));
    else if (flag == "--rooms") {
      sweep.clear();
      std::string list = argv[i + 1];
      for (size_t pos = 0; pos < list.size();) {
        size_t comma = list.find(',', pos);
        sweep.push_back(std::stoi(list.substr(pos, comma - pos)));
        if (comma == std::string::npos) break;
        pos = comma + 1;
      }
    }
  }
  std::printf(
      "relay benchmark: loopback, %g s per run, best of %d, >= %d client threads; state 40 ms 64-200 B, 2 calls/s, "
      "flush 20 ms\n",
      seconds, repeat, threads);
  std::printf("%6s %7s | %-8s %12s %8s %8s %8s %10s %9s\n", "rooms", "clients", "server", "delivered/s", "cpu",
              "p50 ms", "p99 ms", "B/player/s", "KiB/cli");
  int bestRooms = 0, bestRoomsFloor = 0;
  bool passing = true, passingFloor = true;  // a limit holds only if every lighter load held too
  double floorP99 = -1;                      // the baseline's p99 at the lightest load: the transport's own floor
  uint16_t port = 47900;
  for (int rooms : sweep) {
    // Best of `repeat` runs (lowest p99) for each server: the machine's other load only ever
    // adds latency, and both servers get the same treatment.
    auto best = [&](bool relayMode) {
      RunResult out;
      for (int k = 0; k < repeat; ++k) {
        RunResult r = RunOnce(relayMode, rooms, threads, seconds, port++);
        if (r.ok && (!out.ok || r.p99Ms < out.p99Ms)) out = r;
      }
      return out;
    };
    RunResult base = best(false);
    RunResult relay = best(true);
    for (auto [name, r] : {std::pair{"baseline", base}, {"relay", relay}}) {
      std::printf("%6d %7d | %-8s %12.0f %7.0f%% %8.2f %8.2f %10.0f %9.1f\n", rooms, rooms * 8, name,
                  r.deliveredPerSecond, r.cpuCores * 100, r.p50Ms, r.p99Ms, r.bytesPerPlayerSecond, r.kibPerClient);
    }
    if (base.ok && floorP99 < 0) floorP99 = base.p99Ms;
    if (!relay.ok) passing = passingFloor = false;
    if (!relay.ok)
      std::printf("%6d %7d | relay setup did not complete (see the progress lines above)\n", rooms, rooms * 8);
    if (base.ok && relay.ok) {
      double added50 = relay.p50Ms - base.p50Ms, added99 = relay.p99Ms - base.p99Ms;
      passingFloor = passingFloor && relay.p99Ms - floorP99 <= 5.0;
      if (passingFloor) bestRoomsFloor = rooms;
      std::printf("%6d %7d | added latency p50 %+.2f ms, p99 %+.2f ms; relay throughput %.0f%% of baseline\n", rooms,
                  rooms * 8, added50, added99,
                  100.0 * relay.deliveredPerSecond / std::max(1.0, base.deliveredPerSecond));
      passing = passing && added99 <= 5.0;
      if (passing) bestRooms = rooms;
    }
    std::fflush(stdout);
  }
  std::printf("most rooms (of those run) with p99 added latency <= 5 ms on one server core: %d (%d clients)\n",
              bestRooms, bestRooms * 8);
  std::printf("most rooms with relay p99 within 5 ms of the unloaded baseline p99 (%.2f ms): %d (%d clients)\n",
              floorP99, bestRoomsFloor, bestRoomsFloor * 8);
  return 0;
}
