// Structured fuzzing of the room server: random sequences of connects, hellos, joins,
// creates, leaves, instantiations, destroys, calls, streams and disconnects from several
// clients, with the server's invariants checked after every step.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <vector>

#include "platform/net/NetCodec.h"
#include "server/LoopbackNetwork.h"

using namespace arena;
using namespace arena::net;

namespace {

constexpr size_t kClients = 6;

void Check(bool ok) {
  if (!ok) std::abort();
}

void CheckRoom(const server::Room& room) {
  const auto& members = room.Members();
  Check(!members.empty());
  Check(members.size() <= room.maxPlayers);
  bool masterSeen = false;
  for (size_t i = 0; i < members.size(); ++i) {
    if (i > 0) Check(members[i - 1].actor < members[i].actor);
    masterSeen |= members[i].actor == room.Master();
    Check(members[i].viewCount <= kMaxViewsPerActor);
  }
  Check(masterSeen);
  std::set<ViewId> ids;
  for (const auto& [seq, obj] : room.Objects()) {
    for (ViewId v : obj.viewIds) {
      Check(ViewOwnerActor(v) == obj.owner);
      Check(ids.insert(v).second);
      Check(room.FindObject(v) == &obj);
    }
  }
  Check(room.Buffered().size() <= kMaxBufferedCallsPerRoom);
  Check(room.BufferedBytes() <= kMaxBufferedBytesPerRoom);
}

template <class M>
std::vector<uint8_t> Bytes(const M& m) {
  std::vector<uint8_t> b;
  NetCodec::Encode(m, b, kMaxServerMessageBytes);
  return b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  server::LoopbackNetwork::Options options;
  options.latencyMs = in.ConsumeIntegralInRange<uint32_t>(0, 30);
  options.server.maxRooms = 3;
  server::LoopbackNetwork net(options);
  std::vector<std::unique_ptr<ClientTransport>> clients(kClients);
  std::vector<std::string> roomNames;

  while (in.remaining_bytes() > 0) {
    size_t who = in.ConsumeIntegralInRange<size_t>(0, kClients - 1);
    auto& c = clients[who];
    uint8_t op = in.ConsumeIntegralInRange<uint8_t>(0, 13);
    if (!c && op != 0) op = 0;
    ViewId view = in.ConsumeIntegralInRange<ViewId>(1, 8000);
    Channel ch = Channel::Room;
    std::vector<uint8_t> msg;
    switch (op) {
      case 0:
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
      case 10: c->Disconnect(); break;
      case 11: c.reset(); break;
      case 12: msg = in.ConsumeBytes<uint8_t>(in.ConsumeIntegralInRange<size_t>(0, 64)); break;
      case 13: net.Advance(in.ConsumeIntegralInRange<uint32_t>(0, 2000)); break;
    }
    if (c && !msg.empty()) {
      c->Send(ch, msg);
      c->Flush();
    }
    net.Advance(in.ConsumeIntegralInRange<uint32_t>(0, 40));
    ClientTransport::Event e;
    for (auto& client : clients) {
      while (client && client->Poll(e)) {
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
  for (auto& c : clients) c.reset();
  net.Advance(1000);
  Check(net.Server().PeerCount() == 0 && net.Server().RoomCount() == 0);
  return 0;
}
