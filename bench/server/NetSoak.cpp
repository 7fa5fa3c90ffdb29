// Soak: many clients join, stream, call and leave at random against one room server (in
// process, time advanced by hand, with latency and state loss), for a set wall-clock time.
// Reports traffic, server drops by reason, client errors and memory. Exit code 1 on any error.
// Usage: arena_net_soak [--seconds S] [--clients N] [--seed X]
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/net/NetClient.h"
#include "server/LoopbackNetwork.h"

using namespace arena;
using namespace arena::net;

namespace {

// Finds the VmRSS line and parses what follows its six-character label; stol skips the blanks and
// stops at the unit, so "VmRSS:  5120 kB" gives 5120. Returns 0 if there is no such line.
long RssKiB() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

// Stands in for a game object's view. Writing and reading must use the same order and types (Vec3,
// Quat, Vec3), or states count as bad.
class SoakView : public NetViewBinding {
 public:
  void OnNetCall(const NetCallInfo&) override { calls += 1; }
  bool HasObserved() const override { return true; }
  void OnNetWriteState(NetStateStream& s) override {
    s.SendNext(Vec3{1, 2, 3});
    s.SendNext(Quat{0, 0, 0, 1});
    s.SendNext(Vec3{0, 0, 0});
  }
  void OnNetReadState(NetStateStream& s, ActorNr) override {
    Vec3 v;
    Quat q;
    // Stops at the first value that cannot be read, so a state adds at most one to badStates; it
    // is counted in states either way.
    if (!s.Receive(v) || !s.Receive(q) || !s.Receive(v)) badStates += 1;
    states += 1;
  }
  uint64_t calls = 0, states = 0, badStates = 0;
};

// One simulated player: Step makes its random choices, and the callbacks answer what the client
// reports. It keeps references to the network and to a generator shared by all peers, so both must
// outlive it.
class SoakPeer : public NetListener, public NetObjectFactory {
 public:
  SoakPeer(server::LoopbackNetwork& net, int index, std::mt19937_64& rng) : net_(net), rng_(rng), client(net.Clock()) {
    client.AddListener(this);
    client.SetObjectFactory(this);
    client.SetSendRate(50);
    client.SetSerializationRate(25);
    NetClient::Settings s;
    s.nickname = "soak" + std::to_string(index);
    client.SetSettings(s);
  }
  // Unregisters before the client member is destroyed, so the client holds no listener whose
  // destructor has already run.
  ~SoakPeer() override { client.RemoveListener(this); }

  // One roll out of 10,000 decides the step, so the thresholds are chances per 20 ms of simulated
  // time. Connecting at 50 is 0.5%, about 4 s on average; in a room, 3% make a call, 0.05% leave
  // and 0.03% disconnect. States without a branch just wait for the service call at the end.
  void Step() {
    std::uniform_int_distribution<int> d(0, 9999);
    int roll = d(rng_);
    auto state = client.State();
    if (state == NetClient::ClientState::PeerCreated || state == NetClient::ClientState::Disconnected) {
      if (roll < 50) client.Connect(net_.NewTransport(), "soak", 0);
    } else if (state == NetClient::ClientState::JoinedLobby) {
      if (roll < 500) {
        const char* modes[] = {"Solo2", "Death8", "Royale7"};
        const uint8_t sizes[] = {2, 8, 7};
        int m = roll % 3;
        // Remembered because OnJoinRandomFailed needs the same mode and size to create the room
        // that was not found.
        key_ = modes[m];
        size_ = sizes[m];
        client.JoinRandomRoom({{key_, NetValue(key_)}}, size_);
      }
    } else if (client.InRoom()) {
      // Zero means this peer has no object in the current room. It is created first, since the
      // calls below need its id, and every way out of the room sets it back to zero.
      if (mine_ == 0) {
        mine_ = client.Instantiate("Player/Soak", {}, {}, 0, {NetValue(7)});
      } else if (roll < 300) {
        CallTarget t = CallTarget(roll % kCallTargetCount);
        // Keeps a buffered target only when the roll is also a multiple of 7, and otherwise turns
        // it into All, so buffered calls stay rare.
        if (t == CallTarget::AllBuffered || t == CallTarget::OthersBuffered) t = roll % 7 == 0 ? t : CallTarget::All;
        client.Call(mine_, "SetBoolAnimator", t, {NetValue(mine_), NetValue(std::string("IsMove")), NetValue(true)});
      } else if (roll < 305) {
        mine_ = 0;
        client.LeaveRoom();
      } else if (roll < 308) {
        mine_ = 0;
        client.Disconnect();
      }
    }
    client.Service();
  }

  // Creates a room with the same property that the search asked for and lists its key for the
  // lobby, so that later searches for this mode can match it.
  void OnJoinRandomFailed(int16_t, const std::string&) override {
    client.CreateRoom("", size_, {{key_, NetValue(key_)}}, {key_});
  }
  void OnJoinedRoom() override { joins += 1; }
  // Only a disconnect the client asked for is expected; any other cause becomes an error and makes
  // the run fail. Step connects the peer again later.
  void OnDisconnected(DisconnectCause c) override {
    mine_ = 0;
    if (c != DisconnectCause::DisconnectByClientLogic)
      errors.push_back(std::string("disconnected: ") + NetClient::CauseName(c));
  }
  void OnNetInstantiate(const NetObject& o) override {
    auto v = std::make_unique<SoakView>();
    // The client gets a plain pointer, while views_ owns the view and keeps it alive until
    // OnNetDestroy.
    client.BindView(o.Id(), v.get());
    views_[o.Id()] = std::move(v);
  }
  void OnNetDestroy(const NetObject& o) override {
    auto it = views_.find(o.Id());
    if (it == views_.end()) return;
    // A view's counts die with it, so they are added to the peer's totals first. The totals grow
    // nowhere else, which is why main disconnects the peers before summing.
    calls += it->second->calls;
    states += it->second->states;
    badStates += it->second->badStates;
    views_.erase(it);
  }

  server::LoopbackNetwork& net_;
  std::mt19937_64& rng_;
  NetClient client;
  std::string key_;
  uint8_t size_ = 2;
  ViewId mine_ = 0;
  std::map<ViewId, std::unique_ptr<SoakView>> views_;
  uint64_t joins = 0, calls = 0, states = 0, badStates = 0;
  std::vector<std::string> errors;
};

}  // namespace

int main(int argc, char** argv) {
  double seconds = 10;
  int clients = 200;
  uint64_t seed = 1;
  // Reads flags in pairs with their values. A last flag without a value is ignored, and an unknown
  // one is skipped together with its value.
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string f = argv[i];
    if (f == "--seconds")
      seconds = std::stod(argv[i + 1]);
    else if (f == "--clients")
      clients = std::stoi(argv[i + 1]);
    else if (f == "--seed")
      seed = std::stoull(argv[i + 1]);
  }
  std::printf("soak: %d clients, %g s, seed %llu\n", clients, seconds, (unsigned long long)seed);
  long rssStart = RssKiB();
  server::LoopbackNetwork::Options o;
  o.latencyMs = 15;
  o.stateLoss = 0.05;
  o.seed = seed;
  server::LoopbackNetwork net(o);
  // The same seed repeats the same random sequence, but how many frames fit into the wall-clock
  // time still depends on the machine.
  std::mt19937_64 rng(seed);
  std::vector<std::unique_ptr<SoakPeer>> peers;
  for (int i = 0; i < clients; ++i) peers.push_back(std::make_unique<SoakPeer>(net, i, rng));
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  uint64_t frames = 0;
  long rssPeak = 0;
  size_t peakRooms = 0, peakPeers = 0;
  while (std::chrono::steady_clock::now() < until) {
    net.Advance(20);
    for (auto& p : peers) p->Step();
    frames += 1;
    // Samples memory every 250 frames, or 5 simulated seconds. A run shorter than that leaves
    // rssPeak at 0, so the report takes the larger of it and rssRunning.
    if (frames % 250 == 0) rssPeak = std::max(rssPeak, RssKiB());
    peakRooms = std::max(peakRooms, net.Server().RoomCount());
    peakPeers = std::max(peakPeers, net.Server().PeerCount());
  }
  long rssRunning = RssKiB();
  for (auto& p : peers) p->client.Disconnect();
  // One simulated second for the disconnects to reach the server. It calls Service rather than
  // Step, because Step could connect peers again and upset the check for an empty server.
  for (int i = 0; i < 50; ++i) {
    net.Advance(20);
    for (auto& p : peers) p->client.Service();
  }
  uint64_t joins = 0, calls = 0, states = 0, badStates = 0, malformed = 0;
  std::vector<std::string> errors;
  for (auto& p : peers) {
    joins += p->joins;
    calls += p->calls;
    states += p->states;
    badStates += p->badStates;
    malformed += p->client.Stats().malformedReceived;
    errors.insert(errors.end(), p->errors.begin(), p->errors.end());
  }
  if (badStates) errors.push_back(std::to_string(badStates) + " states failed to read");
  if (malformed) errors.push_back(std::to_string(malformed) + " malformed messages reached clients");
  if (net.Server().PeerCount() != 0 || net.Server().RoomCount() != 0)
    errors.push_back("server kept peers or rooms after everyone left");
  // Destroys the clients once their totals are taken, so that the last memory figure no longer
  // includes them.
  peers.clear();
  std::printf("simulated %.1f s in %llu frames; peak %zu peers, %zu rooms\n", double(frames) * 0.02,
              (unsigned long long)frames, peakPeers, peakRooms);
  std::printf("client side: %llu room joins, %llu calls and %llu states handled\n", (unsigned long long)joins,
              (unsigned long long)calls, (unsigned long long)states);
  std::printf("server metrics:\n%s", net.Server().Metrics().Report(net.Server().Gauges()).c_str());
  std::printf("memory: start %ld KiB, peak %ld KiB, end of run %ld KiB, after everyone left %ld KiB\n", rssStart,
              std::max(rssPeak, rssRunning), rssRunning, RssKiB());
  std::printf("errors: %zu\n", errors.size());
  for (size_t i = 0; i < errors.size() && i < 20; ++i) std::printf("  %s\n", errors[i].c_str());
  return errors.empty() ? 0 : 1;
}
