// Relay benchmark over loopback. For each client count it runs two servers, each in a freshly
// started process of its own:
//   raw:   an ENet echo of our own: each message is sent on, as one shared packet, to the other
//          7 peers of its 8-peer group; no protocol, no checks, nothing kept per room;
//   relay: the room server (EnetServerHost) with its defences on, clients in 8-player rooms.
// Game profile: per player one state message every 40 ms (64-200 bytes, unreliable) and 2
// calls per second (reliable); clients flush every 20 ms.
//
// Each run: the server and the clients run within this program's CPU set (taskset chooses it;
// --pin-server 1 puts the server alone on the set's first CPU and the clients on the rest, which
// on a shared machine also ties the server to whatever else runs there). All clients connect at
// once (the connect burst) and are seated (raw: connected; relay: welcomed, in their room, with
// a view); then they stream for the measured window. Printed per run:
//   - server CPU time per delivered message (the headline): the server process's CPU clock
//     over the window divided by the messages the clients received in it;
//   - the burst: how long until every client was seated, and the seat time p50/p99;
//   - server memory per client: resident memory of the fresh server once every client is
//     seated (and again after the window) minus before any connected, divided by the clients;
//   - bytes per player per second: the application's message bytes, and on the wire with
//     ENet's headers (acknowledgements and pings included) plus UDP (8) and IPv4 (20) headers
//     per datagram, as the clients' ENet hosts sent and received them;
//   - delivered and offered messages per second (offered: what the clients sent times 7);
//     server CPU as a share of one core, and the share of the window it waited, runnable, for
//     a CPU (a loaded machine starves it); datagrams the kernel dropped at the server's and the
//     clients' full sockets (not read fast enough, or not scheduled); latency p50/p99.
//
// Usage: arena_relay_bench [--clients 128,1000,2000,4000] [--seconds 3] [--state-ms 40]
//        [--calls-per-s 2] [--servers raw,relay] [--connect-timeout 30] [--repeat 1]
//        [--server-buffer-kib N]   (the relay's socket buffer; default: the server's own)
//        [--pin-server 0|1] [--rooms-per-host 48]
#include <enet/enet.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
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

constexpr int kRoomSize = 8;
constexpr int kRecipients = kRoomSize - 1;
constexpr size_t kMaxSlots = 4095;                // ENet's most peers per host
constexpr int kClientBufferBytes = 4 << 20;       // each client host stands for hundreds of players
constexpr double kIpUdpHeaderBytes = 20.0 + 8.0;  // IPv4 + UDP, per datagram

uint64_t NowNs() {
  return uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count());
}

struct Config {
  std::vector<int> clients = {128, 1000, 2000, 4000};
  std::vector<bool> servers = {false, true};  // false: raw, true: relay
  double seconds = 3;
  int stateMs = 40;
  double callsPerSecond = 2;
  double connectTimeout = 30;
  int repeat = 1;
  size_t serverBufferBytes = 0;  // 0: the server's default
  int roomsPerHost = 48;         // 384 players per client host and thread
  bool pinServer = false;        // the server alone on the first CPU of the set, clients on the rest
};

// ---- CPUs --------------------------------------------------------------------------------

std::vector<int> AllowedCpus() {
  cpu_set_t set;
  CPU_ZERO(&set);
  std::vector<int> cpus;
  if (sched_getaffinity(0, sizeof set, &set) != 0) return cpus;
  for (int i = 0; i < CPU_SETSIZE; ++i) {
    if (CPU_ISSET(i, &set)) cpus.push_back(i);
  }
  return cpus;
}

void PinThisThread(const std::vector<int>& cpus) {
  if (cpus.empty()) return;
  cpu_set_t set;
  CPU_ZERO(&set);
  for (int c : cpus) CPU_SET(c, &set);
  pthread_setaffinity_np(pthread_self(), sizeof set, &set);
}

std::string CpuList(const std::vector<int>& cpus) {
  std::string s;
  for (size_t i = 0; i < cpus.size();) {
    size_t j = i;
    while (j + 1 < cpus.size() && cpus[j + 1] == cpus[j] + 1) ++j;
    if (!s.empty()) s += ",";
    s += std::to_string(cpus[i]);
    if (j > i) s += "-" + std::to_string(cpus[j]);
    i = j + 1;
  }
  return s;
}

// ---- server side (child process) ---------------------------------------------------------

volatile sig_atomic_t gStop = 0;
void OnTerm(int) { gStop = 1; }

void SetSocketBuffers(ENetHost* host, int bytes) {
  enet_socket_set_option(host->socket, ENET_SOCKOPT_RCVBUF, bytes);
  enet_socket_set_option(host->socket, ENET_SOCKOPT_SNDBUF, bytes);
}

// Raw echo: each message goes on to the other peers of the group the client named at connect,
// as one packet shared by them (as the relay sends it). Socket buffers as the relay's.
void RunRawServer(uint16_t port, int readyFd) {
  EnsureEnetInitialized();
  ENetAddress address{};
  enet_address_set_host_ip(&address, "127.0.0.1");
  address.port = port;
  ENetHost* host = enet_host_create(&address, kMaxSlots, kChannelCount, 0, 0);
  if (!host) return;
  SetSocketBuffers(host, int(server::EnetServerHost::Options{}.socketBufferBytes));
  std::vector<std::vector<ENetPeer*>> groups(kMaxSlots);
  (void)!write(readyFd, "r", 1);
  while (!gStop) {
    ENetEvent e;
    int r = enet_host_service(host, &e, 1);
    while (r > 0) {
      if (e.type == ENET_EVENT_TYPE_CONNECT) {
        size_t g = std::min<size_t>(e.data, groups.size() - 1);
        groups[g].push_back(e.peer);
        e.peer->data = reinterpret_cast<void*>(uintptr_t(g + 1));
      } else if (e.type == ENET_EVENT_TYPE_RECEIVE) {
        auto& group = groups[reinterpret_cast<uintptr_t>(e.peer->data) - 1];
        uint32_t flags = e.channelID == uint8_t(Channel::State) ? 0 : ENET_PACKET_FLAG_RELIABLE;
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

// The room server as arena-server runs it, except: every client of this benchmark comes from
// 127.0.0.1, so the per-address cap (32 by default, against one remote host taking every slot)
// is raised to the slot count. The server listens on loopback only, so nobody else can use
// that; the connect cookie, half-open timeout and datagram checks stay on.
void RunRelayServer(uint16_t port, int readyFd, size_t rooms, size_t bufferBytes) {
  server::EnetServerHost::Options o;
  o.port = port;
  o.maxPeers = kMaxSlots;
  o.maxPeersPerAddress = kMaxSlots;
  o.room.maxRooms = std::max<size_t>(1000, rooms + 16);
  if (bufferBytes) o.socketBufferBytes = bufferBytes;
  server::EnetServerHost host(o);
  std::string error;
  if (!host.Start(error)) return;
  (void)!write(readyFd, "r", 1);
  while (!gStop) host.ServiceOnce(1);
  if (getenv("ARENA_BENCH_VERBOSE")) std::fprintf(stderr, "%s", host.Report().c_str());
}

struct Child {
  pid_t pid = -1;
  bool ready = false;
};

// The server runs in a fresh process: this program started again in its serving mode (a fork
// alone would inherit this process's heap, and the server would reuse its free memory).
Child StartServer(bool relay, uint16_t port, size_t rooms, const Config& cfg, int cpu) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  Child c;
  c.pid = fork();
  if (c.pid == 0) {
    close(fds[0]);
    if (cpu >= 0) PinThisThread({cpu});
    std::string args[] = {relay ? "relay" : "raw", std::to_string(port), std::to_string(rooms),
                          std::to_string(cfg.serverBufferBytes), std::to_string(fds[1])};
    execl("/proc/self/exe", "arena_relay_bench", "--serve", args[0].c_str(), args[1].c_str(), args[2].c_str(),
          args[3].c_str(), args[4].c_str(), static_cast<char*>(nullptr));
    _exit(4);
  }
  close(fds[1]);
  pollfd p{fds[0], POLLIN, 0};
  char byte = 0;
  c.ready = poll(&p, 1, 5000) == 1 && read(fds[0], &byte, 1) == 1;
  close(fds[0]);
  return c;
}

// The serving mode: --serve raw|relay PORT ROOMS BUFFER_BYTES READY_FD.
int Serve(char** argv) {
  signal(SIGTERM, OnTerm);
  const bool relay = std::string(argv[2]) == "relay";
  const uint16_t port = uint16_t(std::atoi(argv[3]));
  const int readyFd = std::atoi(argv[6]);
  if (relay)
    RunRelayServer(port, readyFd, size_t(std::atol(argv[4])), size_t(std::atol(argv[5])));
  else
    RunRawServer(port, readyFd);
  return 0;
}

void StopServer(Child& c) {
  if (c.pid <= 0) return;
  kill(c.pid, SIGTERM);
  int status = 0;
  waitpid(c.pid, &status, 0);
}

// The server process's CPU time (user + system), in seconds, from its CPU clock.
double CpuSeconds(pid_t pid) {
  clockid_t id;
  timespec ts{};
  if (clock_getcpuclockid(pid, &id) != 0 || clock_gettime(id, &ts) != 0) return -1;
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// How long the server's thread has waited, runnable, for a CPU (ns; from the scheduler).
double RunQueueWaitSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
  double onCpu = 0, waiting = -1e9;
  in >> onCpu >> waiting;
  return waiting * 1e-9;
}

// Datagrams the kernel dropped at the loopback UDP socket on `port` (its receive queue full).
uint64_t SocketDrops(uint16_t port) {
  std::ifstream in("/proc/net/udp");
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    size_t colon = line.find(':', line.find(':') + 1);  // the one inside the local address
    if (colon == std::string::npos || std::strtoul(line.c_str() + colon + 1, nullptr, 16) != port) continue;
    line.erase(line.find_last_not_of(' ') + 1);  // the lines end in blanks
    return std::strtoull(line.c_str() + line.find_last_of(' ') + 1, nullptr, 10);
  }
  return 0;
}

long RssKiB(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

// ---- client side -------------------------------------------------------------------------

struct Player {
  ENetPeer* peer = nullptr;
  int group = 0;
  int indexInGroup = 0;
  bool connected = false;
  bool welcomed = false;
  bool joinSent = false;
  bool joined = false;
  bool seated = false;
  ActorNr actor = 0;
  uint64_t seatNs = 0;  // from the start of the burst
  uint64_t nextStateNs = 0;
  uint64_t nextCallNs = 0;
};

struct Shared {
  bool relay = false;
  uint16_t port = 0;
  int stateMs = 40;
  double callsPerSecond = 2;
  std::atomic<bool> connect{false};
  uint64_t burstStartNs = 0;
  std::atomic<int> seated{0};  // players seated, all threads
  std::atomic<bool> stream{false};
  std::atomic<bool> measuring{false};
  std::atomic<bool> stop{false};
};

// What one client host saw in the measured window.
struct Window {
  std::vector<uint32_t> latencyUs;
  uint64_t delivered = 0;
  uint64_t sentMessages = 0;
  uint64_t appSent = 0, appReceived = 0;
  uint64_t enetSent = 0, enetReceived = 0;  // ENet datagram bytes (ENet headers included)
  uint64_t datagramsSent = 0, datagramsReceived = 0;
};

class ClientThread {
 public:
  ClientThread(Shared& shared, int firstGroup, int groups, uint64_t seed)
      : shared_(shared), firstGroup_(firstGroup), groups_(groups), rng_(seed) {}

  void Run() {
    host_ = enet_host_create(nullptr, size_t(groups_) * kRoomSize, kChannelCount, 0, 0);
    if (!host_) return;
    SetSocketBuffers(host_, kClientBufferBytes);
    ENetAddress local{};
    if (enet_socket_get_address(host_->socket, &local) == 0) localPort = local.port;
    enet_address_set_host_ip(&address_, "127.0.0.1");
    address_.port = shared_.port;
    players_.resize(size_t(groups_) * kRoomSize);
    while (!shared_.connect.load()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    // The room server admits a connect only with the cookie of its address (one socket here).
    if (shared_.relay && !ConnectChallenge::FetchCookie(host_, address_.host, address_.port, 3000, cookie_))
      std::fprintf(stderr, "no cookie from the server\n");
    for (size_t i = 0; i < players_.size(); ++i) {
      Player& p = players_[i];
      p.group = firstGroup_ + int(i / kRoomSize);
      p.indexInGroup = int(i % kRoomSize);
      p.peer = enet_host_connect(host_, &address_, kChannelCount, shared_.relay ? cookie_ : uint32_t(p.group));
      if (!p.peer) continue;
      p.peer->data = reinterpret_cast<void*>(uintptr_t(i));
      enet_peer_timeout(p.peer, 0, 10000, 20000);
    }
    bool inWindow = false;
    while (!shared_.stop.load()) {
      Pump(1);
      if (shared_.stream.load()) Stream();
      bool measuring = shared_.measuring.load();
      if (measuring != inWindow) {
        inWindow = measuring;
        Snapshot(measuring);
      }
    }
    for (auto& p : players_) {
      if (p.peer) enet_peer_disconnect_now(p.peer, 0);
    }
    enet_host_flush(host_);
    enet_host_destroy(host_);
  }

  Window window;
  int disconnects = 0;
  std::atomic<uint16_t> localPort{0};
  std::vector<uint64_t> SeatTimesNs() const {
    std::vector<uint64_t> t;
    for (const auto& p : players_) {
      if (p.seated) t.push_back(p.seatNs);
    }
    return t;
  }
  std::string Progress() const {
    int c = 0, w = 0, j = 0;
    for (const auto& p : players_) {
      c += p.connected;
      w += p.welcomed;
      j += p.joined;
    }
    return std::to_string(disconnects) + " lost, " + std::to_string(c) + " connected, " + std::to_string(w) +
           " welcomed, " + std::to_string(j) + " in a room, of " + std::to_string(players_.size());
  }

 private:
  // ENet's host totals, taken at the start (subtracted) and the end (added) of the window.
  void Snapshot(bool start) {
    auto take = [start](uint64_t& into, uint32_t now) { into += start ? -uint64_t(now) : uint64_t(now); };
    take(window.enetSent, host_->totalSentData);
    take(window.enetReceived, host_->totalReceivedData);
    take(window.datagramsSent, host_->totalSentPackets);
    take(window.datagramsReceived, host_->totalReceivedPackets);
  }

  void Seat(Player& p) {
    if (p.seated) return;
    p.seated = true;
    p.seatNs = NowNs() - shared_.burstStartNs;
    shared_.seated.fetch_add(1);
  }

  void SendRaw(Player& p, Channel channel, const std::vector<uint8_t>& bytes) {
    uint32_t flags = channel == Channel::State ? 0 : ENET_PACKET_FLAG_RELIABLE;
    enet_peer_send(p.peer, uint8_t(channel), enet_packet_create(bytes.data(), bytes.size(), flags));
  }

  template <class M>
  void SendMsg(Player& p, const M& m, Channel channel) {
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
          SendMsg(p, h, Channel::Control);
        } else {
          Seat(p);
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

  // The first of each group creates its room; the others join it once it exists.
  void Matchmake() {
    for (size_t i = 0; i < players_.size(); ++i) {
      Player& p = players_[i];
      if (!p.welcomed || p.joinSent) continue;
      if (p.indexInGroup == 0) {
        MsgCreateRoom c;
        c.maxPlayers = kRoomSize;
        c.props = {{"g", NetValue(int32_t(p.group))}};
        c.lobbyKeys = {"g"};
        SendMsg(p, c, Channel::Control);
        p.joinSent = true;
      } else if (players_[i - size_t(p.indexInGroup)].joined) {
        MsgJoinRandom j;
        j.expected = {{"g", NetValue(int32_t(p.group))}};
        j.expectedMaxPlayers = kRoomSize;
        SendMsg(p, j, Channel::Control);
        p.joinSent = true;
      }
    }
  }

  void Record(uint64_t sentNs) {
    uint64_t now = NowNs();
    window.latencyUs.push_back(uint32_t(now > sentNs ? (now - sentNs) / 1000 : 0));
    window.delivered += 1;
  }

  void Receive(Player& p, const uint8_t* data, size_t size) {
    const bool measuring = shared_.measuring.load(std::memory_order_relaxed);
    if (measuring) window.appReceived += size;
    if (!shared_.relay) {
      uint64_t ts;
      if (measuring && size >= 9) {
        std::memcpy(&ts, data + 1, 8);
        Record(ts);
      }
      return;
    }
    if (size >= 19 && data[0] == uint8_t(MsgType::StateRelayed)) {
      uint64_t ts;
      std::memcpy(&ts, data + 11, 8);  // [type][sender 4][view 4][length 2][payload: timestamp ...]
      if (measuring) Record(ts);
      return;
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
      SendMsg(p, inst, Channel::Room);
      Seat(p);
    } else if (auto* c = std::get_if<MsgCalled>(&m)) {
      if (measuring && c->body.args.size() >= 2) {
        uint64_t ts = (uint64_t(uint32_t(std::get<int32_t>(c->body.args[0]))) << 32) |
                      uint32_t(std::get<int32_t>(c->body.args[1]));
        Record(ts);
      }
    }
  }

  // Every 20 ms: queue what is due (a state every stateMs, calls at callsPerSecond), then flush.
  void Stream() {
    uint64_t now = NowNs();
    if (now < nextFlushNs_) return;
    nextFlushNs_ = now + 20'000'000;
    const uint64_t statePeriod = uint64_t(shared_.stateMs) * 1'000'000;
    const uint64_t callPeriod = shared_.callsPerSecond > 0 ? uint64_t(1e9 / shared_.callsPerSecond) : 0;
    std::uniform_int_distribution<int> size(64, 200);
    for (auto& p : players_) {
      if (!p.seated) continue;
      if (p.nextStateNs == 0) {
        p.nextStateNs = now + std::uniform_int_distribution<uint64_t>(0, statePeriod)(rng_);
        p.nextCallNs = callPeriod ? now + std::uniform_int_distribution<uint64_t>(0, callPeriod)(rng_) : ~0ull;
      }
      if (now >= p.nextStateNs) {
        p.nextStateNs += statePeriod;
        SendState(p, size_t(size(rng_)), now);
      }
      if (now >= p.nextCallNs) {
        p.nextCallNs += callPeriod;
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
      return SendRaw(p, Channel::State, payload);
    }
    MsgState m;
    m.body.viewId = p.actor * 1000 + 1;
    m.body.payload = std::move(payload);
    std::vector<uint8_t> out;
    NetCodec::EncodeClient(m, out);
    Count(out.size());
    SendRaw(p, Channel::State, out);
  }

  void SendCall(Player& p, uint64_t now) {
    if (!shared_.relay) {
      std::vector<uint8_t> payload(40, 0x33);
      payload[0] = 2;
      std::memcpy(payload.data() + 1, &now, 8);
      Count(payload.size());
      return SendRaw(p, Channel::Room, payload);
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
    SendRaw(p, Channel::Room, out);
  }

  void Count(size_t bytes) {
    if (!shared_.measuring.load(std::memory_order_relaxed)) return;
    window.appSent += bytes;
    window.sentMessages += 1;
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
};

struct RunResult {
  bool seatedAll = false;
  int seated = 0;
  double burstSeconds = 0;  // until the last client was seated
  double seatP50Ms = 0, seatP99Ms = 0;
  bool streamed = false;
  double cpuUsPerMessage = 0;
  double cpuCores = 0;
  double waitShare = 0;  // of the window, the server runnable but waiting for a CPU
  double deliveredPerSecond = 0, offeredPerSecond = 0;
  double p50Ms = 0, p99Ms = 0;
  double kibPerClientSeated = 0, kibPerClientAfter = 0;
  long rssBeforeKiB = 0;
  double appBytesPerPlayerSecond = 0;   // sent + received
  double enetBytesPerPlayerSecond = 0;  // ENet datagrams: application bytes plus ENet's headers, acks, pings
  double wireBytesPerPlayerSecond = 0;  // plus UDP and IPv4 headers
  double datagramsPerPlayerSecond = 0;
  double socketDropsPerSecond = 0;        // at the server's socket
  double clientSocketDropsPerSecond = 0;  // at the clients' sockets
};

double Percentile(std::vector<uint64_t>& v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return double(v[std::min(v.size() - 1, size_t(double(v.size()) * q))]);
}

RunResult RunOnce(bool relay, int clients, const Config& cfg, const std::vector<int>& cpus, uint16_t port) {
  RunResult r;
  const int rooms = clients / kRoomSize;
  const bool pin = cfg.pinServer && cpus.size() > 1;
  Child server = StartServer(relay, port, size_t(rooms), cfg, pin ? cpus[0] : -1);
  if (!server.ready) {
    std::fprintf(stderr, "the %s server did not start on port %u\n", relay ? "relay" : "raw", unsigned(port));
    StopServer(server);
    return r;
  }
  r.rssBeforeKiB = RssKiB(server.pid);
  Shared shared;
  shared.relay = relay;
  shared.port = port;
  shared.stateMs = cfg.stateMs;
  shared.callsPerSecond = cfg.callsPerSecond;
  // At most roomsPerHost rooms per client host, each host on a thread of its own.
  const int threads = std::max(1, std::min(rooms, (rooms + cfg.roomsPerHost - 1) / cfg.roomsPerHost));
  std::vector<std::unique_ptr<ClientThread>> hosts;
  std::vector<std::thread> workers;
  int first = 0;
  for (int t = 0; t < threads; ++t) {
    int groups = rooms / threads + (t < rooms % threads ? 1 : 0);
    hosts.push_back(std::make_unique<ClientThread>(shared, first, groups, uint64_t(t + 1)));
    first += groups;
  }
  std::vector<int> clientCpus = pin ? std::vector<int>(cpus.begin() + 1, cpus.end()) : cpus;
  for (auto& h : hosts) {
    workers.emplace_back([&h, clientCpus] {
      PinThisThread(clientCpus);
      h->Run();
    });
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // every host created
  shared.burstStartNs = NowNs();
  shared.connect = true;
  auto deadline = Clock::now() + std::chrono::duration<double>(cfg.connectTimeout);
  while (shared.seated.load() < clients && Clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  r.seated = shared.seated.load();
  r.seatedAll = r.seated == clients;
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // last instantiations handled
  long rssSeated = RssKiB(server.pid);
  r.kibPerClientSeated = double(rssSeated - r.rssBeforeKiB) / double(std::max(1, r.seated));
  if (!r.seatedAll) {
    std::fprintf(stderr, "connect burst incomplete after %g s: %d of %d seated\n", cfg.connectTimeout, r.seated,
                 clients);
    for (auto& h : hosts) std::fprintf(stderr, "  %s\n", h->Progress().c_str());
  }
  if (r.seatedAll && cfg.seconds > 0) {
    shared.stream = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));  // warm-up
    shared.measuring = true;
    double cpu0 = CpuSeconds(server.pid);
    double wait0 = RunQueueWaitSeconds(server.pid);
    uint64_t drops0 = SocketDrops(port);
    auto clientDrops = [&hosts] {
      uint64_t n = 0;
      for (auto& h : hosts) n += SocketDrops(h->localPort.load());
      return n;
    };
    uint64_t clientDrops0 = clientDrops();
    auto t0 = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(cfg.seconds));
    double cpu1 = CpuSeconds(server.pid);
    double wait1 = RunQueueWaitSeconds(server.pid);
    uint64_t drops1 = SocketDrops(port);
    uint64_t clientDrops1 = clientDrops();
    double elapsed = std::chrono::duration<double>(Clock::now() - t0).count();
    shared.measuring = false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // every host takes its end snapshot
    r.kibPerClientAfter = double(RssKiB(server.pid) - r.rssBeforeKiB) / double(clients);
    shared.stop = true;
    for (auto& w : workers) w.join();
    std::vector<uint64_t> latency;
    Window all;
    for (auto& h : hosts) {
      const Window& w = h->window;
      latency.insert(latency.end(), w.latencyUs.begin(), w.latencyUs.end());
      all.delivered += w.delivered;
      all.sentMessages += w.sentMessages;
      all.appSent += w.appSent;
      all.appReceived += w.appReceived;
      all.enetSent += w.enetSent;
      all.enetReceived += w.enetReceived;
      all.datagramsSent += w.datagramsSent;
      all.datagramsReceived += w.datagramsReceived;
    }
    r.streamed = all.delivered > 0;
    r.cpuCores = (cpu1 - cpu0) / elapsed;
    r.waitShare = wait0 >= 0 ? (wait1 - wait0) / elapsed : -1;
    r.socketDropsPerSecond = double(drops1 - drops0) / elapsed;
    r.clientSocketDropsPerSecond = double(clientDrops1 - clientDrops0) / elapsed;
    r.cpuUsPerMessage = all.delivered ? (cpu1 - cpu0) * 1e6 / double(all.delivered) : 0;
    r.deliveredPerSecond = double(all.delivered) / elapsed;
    r.offeredPerSecond = double(all.sentMessages) * kRecipients / elapsed;
    r.p50Ms = Percentile(latency, 0.50) / 1000.0;
    r.p99Ms = Percentile(latency, 0.99) / 1000.0;
    const double perPlayerSecond = double(clients) * elapsed;
    const double datagrams = double(all.datagramsSent + all.datagramsReceived);
    r.appBytesPerPlayerSecond = double(all.appSent + all.appReceived) / perPlayerSecond;
    r.enetBytesPerPlayerSecond = double(all.enetSent + all.enetReceived) / perPlayerSecond;
    r.wireBytesPerPlayerSecond =
        (double(all.enetSent + all.enetReceived) + kIpUdpHeaderBytes * datagrams) / perPlayerSecond;
    r.datagramsPerPlayerSecond = datagrams / perPlayerSecond;
  } else {
    shared.stop = true;
    for (auto& w : workers) w.join();
  }
  std::vector<uint64_t> seats;
  for (auto& h : hosts) {
    auto t = h->SeatTimesNs();
    seats.insert(seats.end(), t.begin(), t.end());
  }
  if (!seats.empty()) {
    r.seatP50Ms = Percentile(seats, 0.50) / 1e6;
    r.seatP99Ms = Percentile(seats, 0.99) / 1e6;
    r.burstSeconds = double(seats.back()) / 1e9;  // sorted by Percentile
  }
  StopServer(server);
  return r;
}

std::vector<int> ParseList(const std::string& list) {
  std::vector<int> out;
  for (size_t pos = 0; pos < list.size();) {
    size_t comma = list.find(',', pos);
    out.push_back(std::atoi(list.substr(pos, comma - pos).c_str()));
    if (comma == std::string::npos) break;
    pos = comma + 1;
  }
  return out;
}

bool ParseArgs(int argc, char** argv, Config& cfg) {
  for (int i = 1; i < argc; ++i) {
    std::string flag = argv[i];
    if (i + 1 >= argc) {
      std::fprintf(stderr, "missing value after %s\n", flag.c_str());
      return false;
    }
    std::string value = argv[++i];
    if (flag == "--clients") {
      cfg.clients.clear();
      for (int n : ParseList(value)) {
        int rounded = std::clamp(n / kRoomSize * kRoomSize, kRoomSize, int(kMaxSlots / kRoomSize * kRoomSize));
        cfg.clients.push_back(rounded);
      }
    } else if (flag == "--seconds") {
      cfg.seconds = std::max(0.0, std::atof(value.c_str()));
    } else if (flag == "--state-ms") {
      cfg.stateMs = std::max(1, std::atoi(value.c_str()));
    } else if (flag == "--calls-per-s") {
      cfg.callsPerSecond = std::max(0.0, std::atof(value.c_str()));
    } else if (flag == "--connect-timeout") {
      cfg.connectTimeout = std::max(1.0, std::atof(value.c_str()));
    } else if (flag == "--repeat") {
      cfg.repeat = std::max(1, std::atoi(value.c_str()));
    } else if (flag == "--server-buffer-kib") {
      cfg.serverBufferBytes = size_t(std::max(1, std::atoi(value.c_str()))) * 1024;
    } else if (flag == "--rooms-per-host") {
      cfg.roomsPerHost = std::max(1, std::atoi(value.c_str()));
    } else if (flag == "--pin-server") {
      cfg.pinServer = value == "1" || value == "on" || value == "yes";
    } else if (flag == "--servers") {
      cfg.servers.clear();
      if (value.find("raw") != std::string::npos) cfg.servers.push_back(false);
      if (value.find("relay") != std::string::npos) cfg.servers.push_back(true);
      if (cfg.servers.empty()) {
        std::fprintf(stderr, "--servers takes raw, relay or raw,relay\n");
        return false;
      }
    } else {
      std::fprintf(stderr, "unknown flag %s\n", flag.c_str());
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 7 && std::string(argv[1]) == "--serve") return Serve(argv);
  Config cfg;
  if (!ParseArgs(argc, argv, cfg)) return 2;
  const std::vector<int> cpus = AllowedCpus();
  double load[3] = {0, 0, 0};
  getloadavg(load, 3);
  std::printf("relay benchmark over loopback: CPU set %s (%zu CPUs), load %.1f; %s\n", CpuList(cpus).c_str(),
              cpus.size(), load[0],
              cfg.pinServer && cpus.size() > 1
                  ? ("server alone on CPU " + std::to_string(cpus[0]) + ", clients on the rest").c_str()
                  : "server and clients scheduled freely within the set");
  std::printf(
      "profile: rooms of %d, a state every %d ms (64-200 B), %g calls/s per player, flush 20 ms; "
      "%g s measured after 1 s of warm-up\n",
      kRoomSize, cfg.stateMs, cfg.callsPerSecond, cfg.seconds);
  if (cpus.size() < 2) std::printf("note: one CPU only; server and clients share it\n");
  std::printf("both servers hold %zu ENet slots of %zu B (%zu KiB) from their start, before any client connects\n",
              kMaxSlots, sizeof(ENetPeer), kMaxSlots * sizeof(ENetPeer) / 1024);
  std::printf("%7s %-5s | %7s %8s %8s | %10s %5s %5s %11s %11s %10s %10s %7s %8s | %7s %6s | %7s %7s %7s %7s\n",
              "clients", "server", "burst s", "seat p50", "seat p99", "CPU us/msg", "cores", "wait", "delivered/s",
              "offered/s", "srv drop/s", "cli drop/s", "p50 ms", "p99 ms", "KiB/cli", "loaded", "app B/s", "ENet B/s",
              "wire B/s", "dgram/s");
  uint16_t port = 47900;
  struct Headline {
    int clients;
    std::vector<double> raw, relay;  // CPU us per delivered message, one per run
  };
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
  };
  std::vector<Headline> headlines;
  for (int clients : cfg.clients) {
    Headline h;
    h.clients = clients;
    for (int k = 0; k < cfg.repeat; ++k) {
      for (bool relay : cfg.servers) {
        RunResult r = RunOnce(relay, clients, cfg, cpus, port++);
        const char* name = relay ? "relay" : "raw";
        if (!r.seatedAll) {
          std::printf("%7d %-5s | connect burst incomplete: %d of %d seated in %g s (seat p50 %.0f ms, p99 %.0f ms)\n",
                      clients, name, r.seated, clients, cfg.connectTimeout, r.seatP50Ms, r.seatP99Ms);
          continue;
        }
        std::printf("%7d %-5s | %7.2f %8.0f %8.0f |", clients, name, r.burstSeconds, r.seatP50Ms, r.seatP99Ms);
        if (r.streamed) {
          std::printf(
              " %10.2f %4.0f%% %4.0f%% %11.0f %11.0f %10.0f %10.0f %7.2f %8.2f | %7.2f %6.2f | %7.0f %7.0f %7.0f "
              "%7.0f\n",
              r.cpuUsPerMessage, r.cpuCores * 100, r.waitShare * 100, r.deliveredPerSecond, r.offeredPerSecond,
              r.socketDropsPerSecond, r.clientSocketDropsPerSecond, r.p50Ms, r.p99Ms, r.kibPerClientSeated,
              r.kibPerClientAfter, r.appBytesPerPlayerSecond, r.enetBytesPerPlayerSecond, r.wireBytesPerPlayerSecond,
              r.datagramsPerPlayerSecond);
          (relay ? h.relay : h.raw).push_back(r.cpuUsPerMessage);
        } else {
          std::printf(" %10s %5s %5s %11s %11s %10s %10s %7s %8s | %7.2f %6s |\n", "-", "-", "-", "-", "-", "-", "-",
                      "-", "-", r.kibPerClientSeated, "-");
        }
        std::fflush(stdout);
      }
    }
    headlines.push_back(h);
  }
  std::printf("server CPU time per delivered message (median of the runs of each):\n");
  for (const Headline& h : headlines) {
    std::printf("  %5d clients: relay ", h.clients);
    h.relay.empty() ? std::printf("-") : std::printf("%.2f us", median(h.relay));
    std::printf(", raw ENet echo ");
    h.raw.empty() ? std::printf("-") : std::printf("%.2f us", median(h.raw));
    if (!h.relay.empty() && !h.raw.empty()) std::printf(" (relay / raw %.2f)", median(h.relay) / median(h.raw));
    std::printf("\n");
  }
  std::printf(
      "KiB/cli: server resident memory growth per client once all are seated; loaded: after the window.\n"
      "app B/s: message bytes per player per second, sent + received; ENet: the datagrams with ENet's headers,\n"
      "acknowledgements and pings; wire: plus 28 B of UDP and IPv4 headers per datagram (no link framing).\n");
  return 0;
}
