// Structured fuzzing of the room server: random sequences of connects, hellos, joins,
// creates, leaves, instantiations, destroys, calls, streams and disconnects from several
// clients, with the server's invariants checked after every step.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "platform/net/NetCodec.h"
#include "server/LoopbackNetwork.h"

using namespace arena;
using namespace arena::net;

namespace {

// Twice the three rooms the server is given below, so clients can run into the room limit as well
// as share a room.
constexpr size_t kClients = 6;

// Aborts in any build, unlike assert, so the fuzzer keeps the input that broke the rule.
void Check(bool ok) {
  if (!ok) std::abort();
}

// Recounts the room from its objects and compares that with the tallies and lookups the room keeps
// itself, so a missed update on either side shows up.
void CheckRoom(const server::Room& room) {
  const auto& members = room.Members();
  Check(!members.empty());
  Check(members.size() <= room.maxPlayers);
  bool masterSeen = false;
  std::map<ActorNr, size_t> owned;  // views by owner, from the objects
  for (const auto& [seq, obj] : room.Objects()) owned[obj.owner] += obj.viewIds.size();
  for (size_t i = 0; i < members.size(); ++i) {
    // Strictly rising actor numbers also rule out the same actor being seated twice.
    if (i > 0) Check(members[i - 1].actor < members[i].actor);
    masterSeen |= members[i].actor == room.Master();
    // A member who owns nothing gets a fresh 0 from the map, so its viewCount must be 0 too.
    Check(members[i].viewCount == owned[members[i].actor]);
    // The master also holds the room objects passed to it.
    if (members[i].actor != room.Master()) Check(members[i].viewCount <= kMaxViewsPerActor);
  }
  Check(masterSeen);
  std::set<ViewId> ids;
  for (const auto& [seq, obj] : room.Objects()) {
    for (ViewId v : obj.viewIds) {
      // Room objects are the current master's, whoever made them.
      Check(obj.roomObject ? obj.owner == room.Master() : ViewOwnerActor(v) == obj.owner);
      // insert reports false for an id already seen, so no two objects, nor one object twice, may
      // hold the same view id.
      Check(ids.insert(v).second);
      // Compares addresses: the lookup must lead to this very object, not to a copy or a stale
      // entry.
      Check(room.FindObject(v) == &obj);
    }
  }
  Check(room.Buffered().size() <= kMaxBufferedCallsPerRoom);
  Check(room.BufferedBytes() <= kMaxBufferedBytesPerRoom);
}

// Encodes a typed message for sending; only op 12 below sends bytes that did not pass through
// here.
template <class M>
std::vector<uint8_t> Bytes(const M& m) {
  std::vector<uint8_t> b;
  NetCodec::Encode(m, b, kMaxServerMessageBytes);
  return b;
}

}  // namespace

// Each step draws a client, an op and its fields, sends at most one message, moves the network's
// clock, drains the clients' events and then checks the server. The network is built anew for each
// input, so a failing input replays alone.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Once the input runs dry, integer draws return their lower bound, so a step cut short still
  // completes.
  FuzzedDataProvider in(data, size);
  server::LoopbackNetwork::Options options;
  options.latencyMs = in.ConsumeIntegralInRange<uint32_t>(0, 30);
  options.server.maxRooms = 3;
  server::LoopbackNetwork net(options);
  std::vector<std::unique_ptr<ClientTransport>> clients(kClients);
  std::vector<std::string> roomNames;
  // What each connection was told of its place (for rejoins from another connection).
  struct Seat {
    std::string room;
    ActorNr actor = 0;
    std::vector<uint8_t> token;
    // Messages received on the Room channel since the join; a rejoin reports this number.
    uint32_t received = 0;
  };
  // seats holds what the server confirmed, asked what a client's latest rejoin requested; the
  // request becomes the seat only when MsgRejoined arrives.
  std::vector<Seat> seats(kClients), asked(kClients);

  while (in.remaining_bytes() > 0) {
    size_t who = in.ConsumeIntegralInRange<size_t>(0, kClients - 1);
    auto& c = clients[who];
    uint8_t op = in.ConsumeIntegralInRange<uint8_t>(0, 15);
    // An empty slot can only connect, which lets the other cases use c without a null check.
    if (!c && op != 0) op = 0;
    ViewId view = in.ConsumeIntegralInRange<ViewId>(1, 8000);
    Channel ch = Channel::Room;
    std::vector<uint8_t> msg;
    switch (op) {
      case 0:
        // On a slot in use this destroys the old transport without a Disconnect call first.
        c = net.NewTransport();
        c->Connect("", 0);
        break;
      case 1: {
        MsgHello h;
        h.gameVersion = in.ConsumeBool() ? "1" : "2";
        msg = Bytes(h);
        ch = Channel::Control;
        break;
      }
      case 2: {
        MsgJoinRandom j;
        if (in.ConsumeBool()) j.expected = {{"k", NetValue(in.ConsumeIntegralInRange<int32_t>(0, 2))}};
        j.expectedMaxPlayers = in.ConsumeIntegralInRange<uint8_t>(0, 4);
        msg = Bytes(j);
        ch = Channel::Control;
        break;
      }
      case 3: {
        MsgCreateRoom r;
        r.maxPlayers = in.ConsumeIntegralInRange<uint8_t>(0, 4);
        r.props = {{"k", NetValue(in.ConsumeIntegralInRange<int32_t>(0, 2))}};
        if (in.ConsumeBool()) r.lobbyKeys = {"k"};
        // One fixed name, so two creates can collide on it.
        if (in.ConsumeBool()) r.name = "named";
        msg = Bytes(r);
        ch = Channel::Control;
        break;
      }
      case 4: msg = Bytes(MsgLeaveRoom{}); break;
      case 5: msg = Bytes(MsgSetRoomOpen{in.ConsumeBool()}); break;
      case 6: {
        MsgInstantiate m;
        size_t n = in.ConsumeIntegralInRange<size_t>(1, 3);
        // Ids may repeat within one message or belong to another actor; CheckRoom fails if such an
        // object gets into the room.
        for (size_t i = 0; i < n; ++i) m.body.viewIds.push_back(in.ConsumeIntegralInRange<ViewId>(1, 8000));
        m.body.templateName = "T";
        msg = Bytes(m);
        break;
      }
      case 7: {
        MsgDestroy m;
        m.body.viewId = view;
        msg = Bytes(m);
        break;
      }
      case 8: {
        MsgCall m;
        m.body.viewId = view;
        m.body.method = "M";
        m.body.target = CallTarget(in.ConsumeIntegralInRange<uint8_t>(0, kCallTargetCount - 1));
        m.body.args = {NetValue(std::string(in.ConsumeIntegralInRange<size_t>(0, 200), 'a'))};
        msg = Bytes(m);
        break;
      }
      case 9: {
        MsgState m;
        m.body.viewId = view;
        m.body.payload.resize(in.ConsumeIntegralInRange<size_t>(0, 64));
        msg = Bytes(m);
        ch = Channel::State;
        break;
      }
      // The transport stays in its slot, so later ops still send on the closed connection; op 11
      // empties the slot instead.
      case 10: c->Disconnect(); break;
      case 11: c.reset(); break;
      case 12: msg = in.ConsumeBytes<uint8_t>(in.ConsumeIntegralInRange<size_t>(0, 64)); break;
      // The bool sets the lower bound: the jump is 0 to 25 s or 15 to 25 s.
      case 13: net.Advance(in.ConsumeIntegralInRange<uint32_t>(in.ConsumeBool() ? 0 : 15000, 25000)); break;
      case 14: {
        MsgInstantiateRoomObject m;
        size_t n = in.ConsumeIntegralInRange<size_t>(1, 3);
        for (size_t i = 0; i < n; ++i) m.body.viewIds.push_back(in.ConsumeIntegralInRange<ViewId>(1, 8000));
        m.body.templateName = "T";
        msg = Bytes(m);
        break;
      }
      case 15: {
        // The seat may be another client's, so a connection can claim a place that someone else
        // still holds.
        const Seat& seat = seats[in.ConsumeIntegralInRange<size_t>(0, kClients - 1)];
        MsgRejoin r;
        r.roomName = seat.room.empty() ? "room-1" : seat.room;
        r.actor = seat.actor > 0 ? seat.actor : 1;
        // Without a token from the server, a made-up one of the right length goes out.
        r.token = seat.token.size() == kSessionTokenBytes ? seat.token : std::vector<uint8_t>(kSessionTokenBytes, 7);
        // Claims up to three messages fewer than were counted, never below zero: with 2 received
        // and 3 drawn, 2 - min(2, 3) = 0 rather than a wrapped unsigned value.
        r.received = seat.received - std::min<uint32_t>(seat.received, in.ConsumeIntegralInRange<uint32_t>(0, 3));
        asked[who] = Seat{r.roomName, r.actor, {}, r.received};
        msg = Bytes(r);
        ch = Channel::Control;
        break;
      }
    }
    // Connecting, disconnecting, dropping the transport and moving the clock leave msg empty and
    // send nothing.
    if (c && !msg.empty()) {
      c->Send(ch, msg);
      c->Flush();
    }
    // The step may be shorter than the latency (up to 30 ms), so messages of several steps can be
    // in flight together.
    net.Advance(in.ConsumeIntegralInRange<uint32_t>(0, 40));
    ClientTransport::Event e;
    // Drains all slots, not just the acting one, since one client's message can bring events to
    // others.
    for (size_t k = 0; k < kClients; ++k) {
      while (clients[k] && clients[k]->Poll(e)) {
        if (e.type != ClientTransport::Event::Type::Received || e.data.empty()) continue;
        ServerMessage m;
        if (NetCodec::DecodeServer(e.data, m) != WireError::Ok) continue;
        if (auto* j = std::get_if<MsgRoomJoined>(&m)) {
          seats[k] = Seat{j->roomName, j->actor, j->token, 0};
        } else if (auto* r = std::get_if<MsgRejoined>(&m)) {
          // The count restarts from the number the rejoin claimed: with 5 counted and 3 claimed it
          // goes on from 3, and messages sent again bring it back up.
          seats[k] = asked[k];
          seats[k].token = r->token;
        } else if (e.channel == Channel::Room) {
          seats[k].received += 1;
        }
      }
    }
    const auto& server = net.Server();
    Check(server.RoomCount() <= options.server.maxRooms);
    auto g = server.Gauges();
    Check(g.rooms == server.RoomCount());
    for (const char* name : {"named", "room-1", "room-2", "room-3", "room-4", "room-5"}) {
      if (const server::Room* room = server.FindRoom(name)) CheckRoom(*room);
    }
  }
  // Every connection closes without leaving: each member's place is held, then given up.
  for (auto& c : clients) c.reset();
  // The extra second leaves room for the latency before the hold on each place runs out.
  net.Advance(1000 + uint32_t(kRejoinHoldMs));
  // A peer or room still here would be one the server never frees.
  Check(net.Server().PeerCount() == 0 && net.Server().RoomCount() == 0);
  return 0;
}
