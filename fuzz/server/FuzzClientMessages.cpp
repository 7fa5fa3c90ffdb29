// Fuzzes the client's handling of server messages: a client seated in a room (actor 1, the
// master, with actor 2 beside it) is handed arbitrary server messages and game calls in any
// order, as a faulty or hostile server could send them, and its connection may drop (the client
// then reconnects through a fresh transport on the same link and asks for its place back, and
// what follows is the fuzzer's too). Every input must end: leaving the
// room, a disconnect and the client's destruction may not loop, and the factory must have
// been told of every object it was given.
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>

#include "platform/net/NetClient.h"
#include "platform/net/NetCodec.h"

using namespace arena::net;

namespace {

struct Link {
  std::deque<ClientTransport::Event> incoming;
};

class FuzzTransport final : public ClientTransport {
 public:
  explicit FuzzTransport(std::shared_ptr<Link> link) : link_(std::move(link)) {}
  bool Connect(const std::string&, uint16_t) override { return true; }
  void Send(Channel, std::span<const uint8_t>) override {}
  void Flush() override {}
  bool Poll(Event& out) override {
    if (link_->incoming.empty()) return false;
    out = std::move(link_->incoming.front());
    link_->incoming.pop_front();
    return true;
  }
  void Disconnect() override {
    Event e;
    e.type = Event::Type::Disconnected;
    link_->incoming.push_back(e);
  }
  uint32_t RoundTripMs() const override { return 0; }
  std::unique_ptr<ClientTransport> Fresh() const override { return std::make_unique<FuzzTransport>(link_); }

 private:
  std::shared_ptr<Link> link_;
};

class Binding : public NetViewBinding {
 public:
  void OnNetCall(const NetCallInfo&) override {}
  bool HasObserved() const override { return true; }
  void OnNetWriteState(NetStateStream& s) override { s.SendNext(Vec3{1, 2, 3}); }
  void OnNetReadState(NetStateStream& s, ActorNr) override {
    Vec3 v;
    (void)s.Receive(v);
  }
};

// Binds every view it is given and checks each object comes and goes once.
class Factory : public NetObjectFactory {
 public:
  explicit Factory(NetClient& c) : client(c) {}
  void OnNetInstantiate(const NetObject& o) override {
    if (!live.emplace(o.Id(), o.viewIds.size()).second) std::abort();
    for (ViewId id : o.viewIds) client.BindView(id, &binding);
  }
  void OnNetDestroy(const NetObject& o) override {
    if (live.erase(o.Id()) != 1) std::abort();
  }
  NetClient& client;
  Binding binding;
  std::map<ViewId, size_t> live;
};

void Push(Link& link, const std::vector<uint8_t>& bytes, Channel channel = Channel::Room) {
  ClientTransport::Event e;
  e.type = ClientTransport::Event::Type::Received;
  e.channel = channel;
  e.data = bytes;
  link.incoming.push_back(std::move(e));
}

template <class M>
void PushMessage(Link& link, const M& m, Channel channel = Channel::Room) {
  std::vector<uint8_t> bytes;
  NetCodec::Encode(m, bytes, kMaxServerMessageBytes);
  Push(link, bytes, channel);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto link = std::make_shared<Link>();
  uint64_t now = 0;
  auto client = std::make_unique<NetClient>([&now] { return now; });
  Factory factory(*client);
  Binding scene[4];
  client->SetObjectFactory(&factory);
  client->Connect(std::make_unique<FuzzTransport>(link), "fuzz", 1);
  ClientTransport::Event connected;
  connected.type = ClientTransport::Event::Type::Connected;
  link->incoming.push_back(connected);
  PushMessage(*link, MsgWelcome{}, Channel::Control);
  PushMessage(*link, MsgLobbyJoined{}, Channel::Control);
  client->Service();
  client->CreateRoom("r", 4, {}, {});
  MsgRoomJoined joined;
  joined.roomName = "r";
  joined.actor = 1;
  joined.master = 1;
  joined.maxPlayers = 4;
  joined.players = {{1, "me"}, {2, "other"}};
  joined.token.assign(kSessionTokenBytes, 1);
  PushMessage(*link, joined);
  client->Service();

  // The input: [op][length][bytes]... op picks what happens next.
  size_t pos = 0;
  while (pos + 2 <= size) {
    uint8_t op = data[pos];
    size_t n = std::min<size_t>(data[pos + 1], size - pos - 2);
    const uint8_t* body = data + pos + 2;
    pos += 2 + n;
    switch (op % 9) {
      case 0:
      case 1:
      case 2: Push(*link, std::vector<uint8_t>(body, body + n), Channel(op % 3)); break;
      case 3: client->RegisterSceneView(ViewId(n ? body[0] % 12 : 1), &scene[op / 8 % 4]); break;
      case 4: client->Instantiate("T", {}, {}, 0, {}, n % 3 + 1); break;
      case 5: client->Destroy(ViewId(n >= 2 ? body[0] * 256 + body[1] : 1001)); break;
      case 6:
        if (n % 4 == 0)
          client->LeaveRoom();
        else
          client->Call(ViewId(n >= 2 ? body[0] * 16 + body[1] : 5), "M", CallTarget(n % 5), {NetValue(1)});
        break;
      case 7: now += n * 10; break;
      case 8: {  // the connection drops; with an odd length the server takes the client back
        ClientTransport::Event lost;
        lost.type = ClientTransport::Event::Type::Disconnected;
        lost.timedOut = true;
        link->incoming.push_back(lost);
        if (n % 2 == 1) {
          ClientTransport::Event up;
          up.type = ClientTransport::Event::Type::Connected;
          link->incoming.push_back(up);
          PushMessage(*link, MsgWelcome{}, Channel::Control);
          MsgRejoined back;
          back.token.assign(kSessionTokenBytes, 2);
          PushMessage(*link, back);
        }
        break;
      }
    }
    client->Service();
  }
  // A close from the server, then the client goes: both must end, every object told gone.
  ClientTransport::Event closed;
  closed.type = ClientTransport::Event::Type::Disconnected;
  closed.timedOut = true;
  link->incoming.push_back(closed);
  client->Service();
  if (client->Reconnecting()) {  // still trying to get back: the player gives up
    client->Disconnect();
    client->Service();
  }
  if (!factory.live.empty()) std::abort();
  client.reset();
  return 0;
}
