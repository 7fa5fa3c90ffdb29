/*
 * NetWorld advances the shared clock once per frame and then services its peers in the order they
 * were added. Client callbacks append lines to a peer's `events` and, once a match key is set,
 * issue the next matchmaking request. Views made on instantiation log their calls into the same
 * list, so it keeps the order between room events and calls. Tests set `observed` and `stateValue`
 * on the owner's view and read `received` on another peer's view with the same id.
 */
#pragma once
// Test harness: one room server and several clients in one process, time advanced by hand
// (LoopbackNetwork). Each TestPeer records what it was told as readable event lines, creates
// a TestView for every networked object (bound like the engine bridge binds its views), and
// can matchmake the way the game does (join random, create on failure).
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/NetClient.h"
#include "server/LoopbackNetwork.h"

namespace arena::test {

using namespace arena::net;

// Declared ahead because TestView refers to its peer; OnNetCall needs the complete type, so its
// body follows TestPeer.
class TestPeer;

class TestView : public NetViewBinding {
 public:
  TestView(TestPeer& peer, ViewId id) : peer_(peer), id_(id) {}
  void OnNetCall(const NetCallInfo& call) override;
  bool HasObserved() const override { return observed; }
  ViewId Id() const { return id_; }
  // The test value travels as x of a Vec3, followed by a fixed Quat; OnNetReadState must take them
  // in this same order.
  void OnNetWriteState(NetStateStream& s) override {
    s.SendNext(Vec3{stateValue, 0, 0});
    s.SendNext(Quat{0, 0, 0, 1});
  }
  void OnNetReadState(NetStateStream& s, ActorNr sender) override {
    Vec3 v;
    Quat q;
    // A value is recorded once both parts have been read, so a short or mistyped stream leaves no
    // entry.
    if (s.Receive(v) && s.Receive(q)) received.push_back({sender, v.x});
  }

  bool observed = false;
  float stateValue = 0;
  std::vector<std::pair<ActorNr, float>> received;

 private:
  TestPeer& peer_;
  ViewId id_;
};

class TestPeer : public NetListener, public NetObjectFactory {
 public:
  TestPeer(server::LoopbackNetwork& net, const std::string& nickname, const std::string& version = "1")
      : TestPeer(net.Clock(), net.NewTransport(), "loopback", 0, nickname, version) {}
  // A client on any transport (ENet in the loopback-socket tests); an empty clock = steady.
  TestPeer(NetClient::Clock clock, std::unique_ptr<ClientTransport> transport, const std::string& host, uint16_t port,
           const std::string& nickname, const std::string& version = "1")
      : client(std::move(clock)) {
    NetClient::Settings s;
    s.nickname = nickname;
    s.gameVersion = version;
    client.SetSettings(s);
    // With the default 10 ms frame, 100 per second allows a send every frame and 50 per second a
    // stream write every other frame.
    client.SetSendRate(100);
    client.SetSerializationRate(50);
    client.AddListener(this);
    client.SetObjectFactory(this);
    // Connecting comes last, so settings, listener and factory are in place before the first
    // callback. A null transport leaves the client unconnected.
    if (transport) client.Connect(std::move(transport), host, port);
  }
  ~TestPeer() override { client.RemoveListener(this); }

  // Matchmaking as the game does it: join random with the key; create the room on failure.
  void Matchmake(const std::string& key, uint8_t size) {
    matchKey = key;
    matchSize = size;
    // Works before or after the lobby is reached: if the client is not there yet, OnJoinedLobby
    // finds the stored key and asks then.
    if (client.State() == NetClient::ClientState::JoinedLobby) client.JoinRandomRoom(Expected(), matchSize);
  }
  NetProperties Expected() const { return {{matchKey, NetValue(matchKey)}}; }

  void OnConnectedToMaster() override { events.push_back("connected"); }
  void OnJoinedLobby() override {
    events.push_back("lobby");
    // This also runs on returning from a room, so a test that wants the peer to stay in the lobby
    // must clear `matchKey` first.
    if (!matchKey.empty()) client.JoinRandomRoom(Expected(), matchSize);
  }
  void OnJoinRandomFailed(int16_t code, const std::string&) override {
    events.push_back("join-random-failed " + std::to_string(code));
    // The key is passed again as a listed property; without that, other peers' random joins would
    // not match the room.
    if (!matchKey.empty()) client.CreateRoom("", matchSize, Expected(), {matchKey});
  }
  void OnCreatedRoom() override { events.push_back("created"); }
  void OnJoinedRoom() override { events.push_back("joined " + client.CurrentRoom()->name); }
  void OnLeftRoom() override { events.push_back("left-room"); }
  void OnPlayerEnteredRoom(const NetPlayer& p) override {
    events.push_back("player-joined " + std::to_string(p.actor));
  }
  void OnPlayerLeftRoom(const NetPlayer& p) override { events.push_back("player-left " + std::to_string(p.actor)); }
  void OnMasterClientSwitched(const NetPlayer& p) override { events.push_back("master " + std::to_string(p.actor)); }
  void OnReconnecting() override { events.push_back("reconnecting"); }
  void OnReconnected() override { events.push_back("reconnected"); }
  void OnDisconnected(DisconnectCause c) override {
    events.push_back(std::string("disconnected ") + NetClient::CauseName(c));
  }

  void OnNetInstantiate(const NetObject& o) override {
    events.push_back("instantiate " + o.templateName + " " + std::to_string(o.Id()) + " by " + std::to_string(o.owner));
    for (ViewId id : o.viewIds) {
      auto view = std::make_unique<TestView>(*this, id);
      // Binding the raw pointer before the move is fine: moving the unique_ptr leaves the view at
      // its address.
      client.BindView(id, view.get());
      views[id] = std::move(view);
    }
  }
  void OnNetDestroy(const NetObject& o) override {
    events.push_back("destroy " + std::to_string(o.Id()));
    // Frees the views, so a pointer kept from View(id) dangles after this.
    for (ViewId id : o.viewIds) views.erase(id);
  }
  void OnNetDestroySceneView(ViewId id) override { events.push_back("destroy-scene " + std::to_string(id)); }

  bool Has(const std::string& line) const { return std::find(events.begin(), events.end(), line) != events.end(); }
  // Events that start with `prefix`, in order.
  std::vector<std::string> With(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& e : events) {
      if (e.rfind(prefix, 0) == 0) out.push_back(e);
    }
    return out;
  }
  TestView* View(ViewId id) {
    auto it = views.find(id);
    // Null until the object has been instantiated on this peer, and again after its destruction,
    // so tests can wait on it.
    return it == views.end() ? nullptr : it->second.get();
  }

  NetClient client;
  std::vector<std::string> events;
  std::map<ViewId, std::unique_ptr<TestView>> views;
  std::string matchKey;
  uint8_t matchSize = 0;
};

inline void TestView::OnNetCall(const NetCallInfo& call) {
  std::string line =
      "call " + call.method + " view " + std::to_string(call.viewId) + " from " + std::to_string(call.sender);
  // Each argument brings its own leading space: a call M0 with 1.5f and true from actor 2 gives
  // "call M0 view 1001 from 2 1.5f true".
  for (const auto& a : call.args) line += " " + ToString(a);
  peer_.events.push_back(line);
}

class NetWorld {
 public:
  explicit NetWorld(server::LoopbackNetwork::Options options = {}) : net(options) {}
  ~NetWorld() { peers.clear(); }

  TestPeer& Add(const std::string& nickname, const std::string& version = "1") {
    peers.push_back(std::make_unique<TestPeer>(net, nickname, version));
    // The reference survives later Adds, because the vector holds pointers and only those move
    // when it grows.
    return *peers.back();
  }
  // One frame: time moves by `ms`, then every client services.
  void Frame(uint32_t ms = 10) {
    net.Advance(ms);
    for (auto& p : peers) p->client.Service();
  }
  void Frames(int n, uint32_t ms = 10) {
    for (int i = 0; i < n; ++i) Frame(ms);
  }
  // Frames until `done` holds (at most `limit` frames); returns whether it held.
  bool Until(const std::function<bool()>& done, int limit = 500) {
    // The condition is tested before the first frame, so one that already holds moves no time. The
    // default limit is 500 frames of 10 ms, 5 s of network time.
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  bool AllInRoom() {
    // True for an empty world, so add the peers before waiting on it.
    return std::all_of(peers.begin(), peers.end(), [](auto& p) { return p->client.InRoom(); });
  }

  server::LoopbackNetwork net;
  std::vector<std::unique_ptr<TestPeer>> peers;
};

}  // namespace arena::test
