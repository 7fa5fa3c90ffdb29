/*
 * Keeps one player's connection, room and networked objects in step with the server. Service is
 * the pump: it runs deferred notifications, polls the transport, passes decoded messages to the On
 * overloads, and at set rates serializes owned views and flushes queued messages. Requests from
 * the game are encoded by Queue and mostly applied locally at once, while relayed messages are
 * checked against their sender first. The state_ field decides which requests and answers are
 * valid, and a drop from a room leads to a timed attempt to rejoin it.
 */
#include "platform/net/NetClient.h"

#include <algorithm>
#include <chrono>

#include "platform/net/NetCodec.h"

namespace arena::net {

namespace {
// Between two reconnect attempts after a drop.
constexpr uint64_t kReconnectRetryMs = 1000;

// The object a relayed instantiation describes, owned by its sender.
NetObject ObjectOf(InstantiateBody& body, ActorNr sender) {
  // The ids, name and data are moved out, so the body is spent afterwards. Callers finish all
  // their checks on it before calling.
  NetObject obj;
  obj.viewIds = std::move(body.viewIds);
  obj.owner = sender;
  obj.templateName = std::move(body.templateName);
  obj.position = body.position;
  obj.rotation = body.rotation;
  obj.group = body.group;
  obj.data = std::move(body.data);
  return obj;
}

uint64_t SteadyMs() {
  using namespace std::chrono;
  return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
}  // namespace

// An empty clock falls back to steady time, which does not jump when the system time is set.
NetClient::NetClient(Clock clock) : clock_(clock ? std::move(clock) : Clock(SteadyMs)) {}

NetClient::~NetClient() {
  // Closes the connection without notifying listeners, as nothing will call Service any more.
  if (transport_) transport_->Disconnect();
}

const char* NetClient::StateName(ClientState state) {
  switch (state) {
    case ClientState::PeerCreated: return "PeerCreated";
    case ClientState::ConnectingToMasterServer: return "ConnectingToMasterServer";
    case ClientState::ConnectedToMasterServer: return "ConnectedToMasterServer";
    case ClientState::JoinedLobby: return "JoinedLobby";
    case ClientState::Joining: return "Joining";
    case ClientState::Joined: return "Joined";
    case ClientState::Leaving: return "Leaving";
    case ClientState::Reconnecting: return "Reconnecting";
    case ClientState::Disconnecting: return "Disconnecting";
    case ClientState::Disconnected: return "Disconnected";
  }
  return "?";
}

const char* NetClient::CauseName(DisconnectCause cause) {
  switch (cause) {
    case DisconnectCause::None: return "None";
    case DisconnectCause::ExceptionOnConnect: return "ExceptionOnConnect";
    case DisconnectCause::InvalidAddress: return "InvalidAddress";
    case DisconnectCause::ServerTimeout: return "ServerTimeout";
    case DisconnectCause::DisconnectByServerLogic: return "DisconnectByServerLogic";
    case DisconnectCause::VersionMismatch: return "VersionMismatch";
    case DisconnectCause::DisconnectByAbuse: return "DisconnectByAbuse";
    case DisconnectCause::ServerFull: return "ServerFull";
    case DisconnectCause::DisconnectByClientLogic: return "DisconnectByClientLogic";
  }
  return "?";
}

const char* NetClient::StatusName(Status status) {
  switch (status) {
    case Status::Ok: return "Ok";
    case Status::NotConnected: return "NotConnected";
    case Status::NotInRoom: return "NotInRoom";
    case Status::Busy: return "Busy";
    case Status::InvalidArgument: return "InvalidArgument";
    case Status::TooLarge: return "TooLarge";
    case Status::NotAllowed: return "NotAllowed";
    case Status::UnknownView: return "UnknownView";
    case Status::NoFreeViewId: return "NoFreeViewId";
  }
  return "?";
}

// ---- connection ------------------------------------------------------------------------

NetClient::Status NetClient::Connect(std::unique_ptr<ClientTransport> transport, const std::string& host,
                                     uint16_t port) {
  // Offline mode and each state between connecting and disconnected count as busy, so a live
  // transport is never replaced here.
  if (offline_ || (state_ != ClientState::PeerCreated && state_ != ClientState::Disconnected))
    return Fail(Status::Busy);
  if (!transport) return Fail(Status::InvalidArgument);
  transport_ = std::move(transport);
  // Left over from an earlier connection, these would be taken for the cause of the next close.
  refused_ = RefuseReason::None;
  cause_ = DisconnectCause::None;
  everConnected_ = false;
  host_ = host;
  port_ = port;
  if (!transport_->Connect(host, port)) {
    transport_.reset();
    state_ = ClientState::Disconnected;
    cause_ = DisconnectCause::InvalidAddress;
    // Listeners hear of it in the next Service, not inside Connect, so the caller is never
    // re-entered. Requests made by the game use pending_ in this way throughout.
    pending_.push_back([this] { Notify([](NetListener& l) { l.OnDisconnected(DisconnectCause::InvalidAddress); }); });
    return Fail(Status::InvalidArgument);
  }
  state_ = ClientState::ConnectingToMasterServer;
  return Fail(Status::Ok);
}

void NetClient::Disconnect() {
  if (offline_) return SetOfflineMode(false);
  if (state_ == ClientState::Reconnecting) return AbandonReconnect(DisconnectCause::DisconnectByClientLogic, true);
  if (!transport_ || state_ == ClientState::Disconnecting || state_ == ClientState::Disconnected) return;
  // A client that means to go leaves its room first; the room would otherwise hold its place.
  if (state_ == ClientState::Joined) Queue(MsgLeaveRoom{}, Channel::Room);
  // The leave message must go out before the transport closes; queued messages would otherwise be
  // left behind.
  FlushOutgoing();
  transport_->Disconnect();
  // The close is only requested here. The transport's Disconnected event finishes it later, and
  // the cause set below tells that handler that it was our own wish.
  state_ = ClientState::Disconnecting;
  cause_ = DisconnectCause::DisconnectByClientLogic;
}

void NetClient::SetOfflineMode(bool offline) {
  if (offline == offline_) return;
  if (offline) {
    // With a connection still up the call changes nothing, and the client stays online.
    if (transport_ && state_ != ClientState::Disconnected) return;  // disconnect first
    offline_ = true;
    state_ = ClientState::ConnectedToMasterServer;
    region_ = "offline";
    pending_.push_back([this] { Notify([](NetListener& l) { l.OnConnectedToMaster(); }); });
  } else {
    // The room is emptied while offline_ is still true, so anything the factory sends from its
    // callbacks is not handed to a transport.
    ResetRoom();
    offline_ = false;
    state_ = ClientState::Disconnected;
    cause_ = DisconnectCause::DisconnectByClientLogic;
    pending_.push_back(
        [this] { Notify([](NetListener& l) { l.OnDisconnected(DisconnectCause::DisconnectByClientLogic); }); });
  }
}

bool NetClient::IsConnected() const {
  switch (state_) {
    case ClientState::PeerCreated:
    case ClientState::ConnectingToMasterServer:
    case ClientState::Disconnecting:
    case ClientState::Disconnected: return false;
    // Every other state counts as connected, including Reconnecting, where the link is down but
    // the room is still kept.
    default: return true;
  }
}

uint32_t NetClient::RoundTripMs() const { return transport_ && !offline_ ? transport_->RoundTripMs() : 0; }

void NetClient::Service() {
  // The list is taken out first: a callback that adds another notification neither disturbs this
  // loop nor runs before the next Service.
  auto pending = std::move(pending_);
  pending_.clear();
  for (auto& f : pending) f();
  if (!transport_) return;
  ClientTransport::Event e;
  while (transport_ && transport_->Poll(e)) HandleEvent(e);
  // Handling an event can end the connection and release the transport, so it is tested again
  // after the loop.
  if (!transport_) return;
  uint64_t now = Now();
  if (state_ == ClientState::Reconnecting) {
    // The deadline is checked before a retry, so no new attempt starts once the hold time is over.
    if (now >= reconnectUntilMs_) return AbandonReconnect(DisconnectCause::ServerTimeout, false);
    // Zero means that no retry is planned, because an attempt is still under way.
    if (retryAtMs_ != 0 && now >= retryAtMs_) TryReconnect();
    if (transport_) transport_->Flush();
    return;
  }
  // Serializing comes before flushing, so when both are due the fresh states leave in the same
  // call.
  if (state_ == ClientState::Joined && now >= nextSerializeMs_) {
    SerializeViews();
    nextSerializeMs_ = now + uint64_t(1000 / serializationRate_);
  }
  if (now >= nextSendMs_) {
    FlushOutgoing();
    nextSendMs_ = now + uint64_t(1000 / sendRate_);
  }
}

// The lower bound keeps the divisions in Service from dividing by zero, and the upper one keeps
// the interval at 1 ms or more. Integer division rounds the interval down: a rate of 300 gives 3
// ms.
void NetClient::SetSendRate(int perSecond) { sendRate_ = std::clamp(perSecond, 1, 1000); }
void NetClient::SetSerializationRate(int perSecond) { serializationRate_ = std::clamp(perSecond, 1, 1000); }

// Encodes the message, then sends it at once on the control channel or keeps it for the next flush
// on the others. Encoding comes first even when nothing will be sent, so a message that breaks the
// limits fails offline just as it does online.
template <class M>
NetClient::Status NetClient::Queue(const M& message, Channel channel) {
  std::vector<uint8_t> bytes;
  WireError err = NetCodec::EncodeClient(message, bytes);
  if (err == WireError::TooLarge || err == WireError::StringTooLong || err == WireError::TooManyItems)
    return Fail(Status::TooLarge);
  if (err != WireError::Ok) return Fail(Status::InvalidArgument);
  if (offline_ || !transport_) return Fail(Status::Ok);
  // Room and state messages are dropped here and still report Ok. Control must pass, because it
  // carries the hello and the rejoin request that end this state.
  if (state_ == ClientState::Reconnecting && channel != Channel::Control) return Fail(Status::Ok);  // not in the room yet
  counters_.messagesSent += 1;
  if (channel == Channel::Control) {
    transport_->Send(channel, bytes);
    transport_->Flush();
  } else {
    outgoing_.emplace_back(channel, std::move(bytes));
  }
  return Fail(Status::Ok);
}

void NetClient::FlushOutgoing() {
  if (!transport_) return;
  // One list holds the messages of all channels, so they are handed over in the order they were
  // queued.
  for (auto& [channel, bytes] : outgoing_) transport_->Send(channel, bytes);
  outgoing_.clear();
  transport_->Flush();
}

void NetClient::HandleEvent(ClientTransport::Event& e) {
  switch (e.type) {
    case ClientTransport::Event::Type::Connected: {
      everConnected_ = true;
      MsgHello hello;
      hello.gameVersion = settings_.gameVersion;
      hello.nickname = settings_.nickname;
      // A hello that does not encode, for instance with too long a nickname, can never be
      // answered, so the connection is given up.
      if (Queue(hello, Channel::Control) != Status::Ok) Disconnect();
      return;
    }
    case ClientTransport::Event::Type::Disconnected: {
      // A refusal may come as the close's reason code alone (before any message could).
      if (refused_ == RefuseReason::None && e.reason >= 1 && e.reason <= uint32_t(RefuseReason::ProtocolError))
        refused_ = RefuseReason(e.reason);
      // A refusal with a cause of its own comes first, then a disconnect we asked for. Otherwise
      // history decides: never connected gives ExceptionOnConnect, a timeout ServerTimeout, and
      // any other close DisconnectByServerLogic.
      DisconnectCause cause = cause_;
      const bool refused = refused_ != RefuseReason::None;
      if (refused_ == RefuseReason::VersionMismatch)
        cause = DisconnectCause::VersionMismatch;
      else if (refused_ == RefuseReason::Abuse)
        cause = DisconnectCause::DisconnectByAbuse;
      else if (refused_ == RefuseReason::ServerFull || refused_ == RefuseReason::TooManyFromAddress)
        cause = DisconnectCause::ServerFull;
      else if (cause != DisconnectCause::DisconnectByClientLogic)
        cause = !everConnected_ ? DisconnectCause::ExceptionOnConnect
                : e.timedOut    ? DisconnectCause::ServerTimeout
                                : DisconnectCause::DisconnectByServerLogic;
      if (state_ == ClientState::Reconnecting) {
        // An attempt failed: try again a moment later, unless the server refused us.
        if (refused) return AbandonReconnect(cause, false);
        // Only schedules the retry; Service starts it when the time has come, or gives up if the
        // hold time ends first.
        retryAtMs_ = Now() + kReconnectRetryMs;
        return;
      }
      const bool dropped = cause == DisconnectCause::ServerTimeout || cause == DisconnectCause::DisconnectByServerLogic;
      // Going back needs a room to return to and the token the server gave for it. Any other close
      // is final.
      if (state_ == ClientState::Joined && !refused && dropped && !token_.empty()) return StartReconnect();
      return FinishDisconnect(cause);
    }
    case ClientTransport::Event::Type::Received: {
      // The room counts what it sends us on the room channel after RoomJoined (or Rejoined);
      // so do we, to tell it where to resume after a drop.
      if (e.channel == Channel::Room && !e.data.empty() && e.data[0] != uint8_t(MsgType::RoomJoined) &&
          e.data[0] != uint8_t(MsgType::Rejoined))
        roomReceived_ += 1;
      // The count above is taken before decoding, so a room message that turns out malformed still
      // uses up its place in it.
      ServerMessage m;
      if (NetCodec::DecodeServer(e.data, m) != WireError::Ok) {
        counters_.malformedReceived += 1;
        return;
      }
      counters_.messagesReceived += 1;
      return HandleMessage(m);
    }
  }
}

// Back to the held place: a fresh transport to the same address, then (after Welcome) Rejoin.
void NetClient::StartReconnect() {
  // The room, its objects and the token all stay, so the game can carry on from them if the rejoin
  // works. Only messages queued for the old connection are thrown away.
  state_ = ClientState::Reconnecting;
  outgoing_.clear();
  refused_ = RefuseReason::None;
  reconnectUntilMs_ = Now() + kRejoinHoldMs;
  Notify([](NetListener& l) { l.OnReconnecting(); });
  // A listener may have called Disconnect or LeaveRoom during the notification, which ends the
  // attempt before it starts.
  if (state_ == ClientState::Reconnecting) TryReconnect();
}

// The old transport stays (closed) until the fresh one replaces it: it is what makes the next.
void NetClient::TryReconnect() {
  // Cleared first, so Service does not start a second attempt while this one runs. A failure that
  // shows later arrives as a Disconnected event, which sets it again.
  retryAtMs_ = 0;
  std::unique_ptr<ClientTransport> fresh = transport_ ? transport_->Fresh() : nullptr;
  if (!fresh) return AbandonReconnect(DisconnectCause::ServerTimeout, false);
  // Fresh is asked before the assignment, because replacing the pointer destroys the transport
  // that made the new one.
  transport_ = std::move(fresh);
  if (!transport_->Connect(host_, port_)) retryAtMs_ = Now() + kReconnectRetryMs;
}

// No way back into the room: the client is disconnected (the room counts it as left).
void NetClient::AbandonReconnect(DisconnectCause cause, bool notifyLater) {
  // Failures found while servicing notify at once. When the game itself gave up, by Disconnect or
  // LeaveRoom, the notification waits for the next Service.
  if (!notifyLater) return FinishDisconnect(cause);
  ResetRoom();
  outgoing_.clear();
  transport_.reset();
  inLobby_ = false;
  state_ = ClientState::Disconnected;
  cause_ = cause;
  pending_.push_back([this, cause] { Notify([cause](NetListener& l) { l.OnDisconnected(cause); }); });
}

void NetClient::FinishDisconnect(DisconnectCause cause) {
  // Everything is cleared and the state set before listeners hear of it, so one of them may call
  // Connect from OnDisconnected.
  ResetRoom();
  outgoing_.clear();
  transport_.reset();
  inLobby_ = false;
  state_ = ClientState::Disconnected;
  cause_ = cause;
  Notify([cause](NetListener& l) { l.OnDisconnected(cause); });
}

void NetClient::HandleMessage(ServerMessage& m) {
  // These messages make sense only inside a room. Letting them through in the Joined state alone
  // also means their handlers find room_ filled; On(MsgRoomOpenChanged&) uses it without a test.
  bool roomTraffic = std::holds_alternative<MsgInstantiated>(m) || std::holds_alternative<MsgDestroyed>(m) ||
                     std::holds_alternative<MsgCalled>(m) || std::holds_alternative<MsgStateRelayed>(m) ||
                     std::holds_alternative<MsgPlayerJoined>(m) || std::holds_alternative<MsgPlayerLeft>(m) ||
                     std::holds_alternative<MsgMasterChanged>(m) || std::holds_alternative<MsgRoomOpenChanged>(m) ||
                     std::holds_alternative<MsgRoomObjectInstantiated>(m);
  if (roomTraffic && state_ != ClientState::Joined) return;  // after a local leave
  std::visit([this](auto& msg) { On(msg); }, m);
}

void NetClient::On(MsgWelcome& m) {
  // The same welcome opens a new session and a resumed one. When resuming, the client skips the
  // lobby and asks for its old place by room name, actor number and token, with the number of room
  // messages it has already received.
  if (state_ == ClientState::Reconnecting && room_) {
    MsgRejoin r;
    r.roomName = room_->name;
    r.actor = myActor_;
    r.token = token_;
    r.received = roomReceived_;
    if (Queue(r, Channel::Control) != Status::Ok) AbandonReconnect(DisconnectCause::ServerTimeout, false);
    return;
  }
  if (state_ != ClientState::ConnectingToMasterServer) return;
  region_ = m.region;
  state_ = ClientState::ConnectedToMasterServer;
  Notify([](NetListener& l) { l.OnConnectedToMaster(); });
  // Tested again because a listener may have joined or created a room, or disconnected, from the
  // callback.
  if (settings_.autoJoinLobby && state_ == ClientState::ConnectedToMasterServer)
    Queue(MsgJoinLobby{}, Channel::Control);
}

// Only remembered here; the close that follows turns it into a cause for the listeners.
void NetClient::On(MsgRefused& m) { refused_ = m.reason; }

void NetClient::On(MsgLobbyJoined&) {
  // Noted even if a join is already under way, so that BackToMaster returns to the lobby if that
  // join fails.
  inLobby_ = true;
  if (state_ != ClientState::ConnectedToMasterServer) return;
  state_ = ClientState::JoinedLobby;
  Notify([](NetListener& l) { l.OnJoinedLobby(); });
}

void NetClient::BackToMaster() { state_ = inLobby_ ? ClientState::JoinedLobby : ClientState::ConnectedToMasterServer; }

void NetClient::On(MsgJoinRandomFailed& m) {
  // An answer that arrives after the client has moved on, for instance by disconnecting, is
  // ignored.
  if (state_ != ClientState::Joining) return;
  BackToMaster();
  Notify([&m](NetListener& l) { l.OnJoinRandomFailed(int16_t(m.code), m.message); });
}

void NetClient::On(MsgCreateRoomFailed& m) {
  if (state_ != ClientState::Joining) return;
  BackToMaster();
  Notify([&m](NetListener& l) { l.OnCreateRoomFailed(int16_t(m.code), m.message); });
}

void NetClient::On(MsgRoomJoined& m) {
  if (state_ != ClientState::Joining) return;
  NetRoom room;
  room.name = m.roomName;
  room.maxPlayers = m.maxPlayers;
  room.isOpen = m.isOpen;
  room.props = std::move(m.props);
  room.lobbyKeys = std::move(m.lobbyKeys);
  room.master = m.master;
  for (auto& p : m.players) room.players.push_back({p.actor, p.nickname});
  room_ = std::move(room);
  myActor_ = m.actor;
  token_ = std::move(m.token);
  // The server counts from this message on, so the count starts again with each room and is kept
  // across a rejoin.
  roomReceived_ = 0;
  // Slot 0 is never handed out: a remote instantiation whose id is a multiple of kViewIdsPerActor
  // is rejected.
  nextViewSlot_ = 1;
  state_ = ClientState::Joined;
  inLobby_ = false;
  // Copied and cleared before the callbacks, so the flag is already free if a listener starts
  // something new.
  bool created = creating_;
  creating_ = false;
  if (created) Notify([](NetListener& l) { l.OnCreatedRoom(); });
  Notify([](NetListener& l) { l.OnJoinedRoom(); });
}

// Everything below checks what the server relays against its sender, as the server does: a
// faulty or hostile server cannot make this client overwrite a view it does not own, remove
// another's object or write another's state. What fails a check is dropped and counted.
bool NetClient::Reject() {
  counters_.rejectedReceived += 1;
  return false;
}

bool NetClient::IsMember(ActorNr actor) const { return room_ && room_->FindPlayer(actor) != nullptr; }

void NetClient::On(MsgPlayerJoined& m) {
  // Our own number or one already in the list would put the same actor in the room twice.
  if (m.player.actor == myActor_ || IsMember(m.player.actor)) return void(Reject());
  NetPlayer p{m.player.actor, m.player.nickname};
  room_->players.push_back(p);
  // Keeps the list ordered by actor number however the joins arrive: 1 and 3, then 2, gives 1, 2,
  // 3.
  std::sort(room_->players.begin(), room_->players.end(), [](auto& a, auto& b) { return a.actor < b.actor; });
  Notify([&p](NetListener& l) { l.OnPlayerEnteredRoom(p); });
}

// The leaver's objects disappear here, then the game hears of the leave.
void NetClient::On(MsgPlayerLeft& m) {
  if (m.actor == myActor_ || !IsMember(m.actor)) return void(Reject());
  const NetPlayer* found = room_->FindPlayer(m.actor);
  // Copied before the erase, since the pointer leads into the vector that is about to change.
  NetPlayer p = found ? *found : NetPlayer{m.actor, ""};
  auto& players = room_->players;
  players.erase(std::remove_if(players.begin(), players.end(), [&](auto& x) { return x.actor == m.actor; }),
                players.end());
  // The ids are gathered first, because removing an object during the loop would invalidate its
  // iterator. Room objects belong to the master, so they outlast a master's leave only if the
  // master change has already given them a new owner.
  std::vector<ViewId> gone;
  for (const auto& [id, obj] : objects_) {
    if (obj.owner == m.actor) gone.push_back(id);
  }
  for (ViewId id : gone) RemoveObject(id);
  // Each removal calls the factory, and game code there may have left the room.
  if (room_) Notify([&p](NetListener& l) { l.OnPlayerLeftRoom(p); });
}

void NetClient::On(MsgRejoined& m) {
  if (state_ != ClientState::Reconnecting) return;
  // Each token is good for one return, so the one received here replaces the old. Objects and view
  // bindings were kept during the drop and go on as they are.
  ForgetToken();
  token_ = std::move(m.token);
  state_ = ClientState::Joined;
  // Zero makes the next Service serialize the owned views at once instead of waiting out the old
  // interval.
  nextSerializeMs_ = 0;
  Notify([](NetListener& l) { l.OnReconnected(); });
}

void NetClient::On(MsgRejoinFailed&) {
  if (state_ == ClientState::Reconnecting) AbandonReconnect(DisconnectCause::ServerTimeout, false);
}

// The room objects pass to the new master with the role, as on the server.
void NetClient::On(MsgMasterChanged& m) {
  if (!IsMember(m.actor)) return void(Reject());
  room_->master = m.actor;
  for (auto& [id, obj] : objects_) {
    if (obj.roomObject) obj.owner = m.actor;
  }
  const NetPlayer* found = room_->FindPlayer(m.actor);
  // Listeners get a copy, so one that leaves the room does not invalidate the player it was
  // handed.
  NetPlayer p = found ? *found : NetPlayer{m.actor, ""};
  Notify([&p](NetListener& l) { l.OnMasterClientSwitched(p); });
}

void NetClient::On(MsgRoomOpenChanged& m) { room_->isOpen = m.isOpen; }

void NetClient::On(MsgLeftRoom&) {
  // The room was already cleared when LeaveRoom was called, so this answer only ends the waiting
  // state.
  if (state_ != ClientState::Leaving) return;
  state_ = ClientState::ConnectedToMasterServer;
  Notify([](NetListener& l) { l.OnLeftRoom(); });
  if (settings_.autoJoinLobby && state_ == ClientState::ConnectedToMasterServer)
    Queue(MsgJoinLobby{}, Channel::Control);
}

void NetClient::On(MsgInstantiated& m) {
  const auto& ids = m.body.viewIds;
  // Our own instantiations were added when they were made, so an echo of one is rejected, as is an
  // object without views.
  if (m.sender == myActor_ || !IsMember(m.sender) || ids.empty()) return void(Reject());
  for (size_t i = 0; i < ids.size(); ++i) {
    // Only ids of the sender's own range (never a scene view), each once.
    if (ViewOwnerActor(ids[i]) != m.sender || ids[i] % ViewId(kViewIdsPerActor) == 0 ||
        std::find(ids.begin(), ids.begin() + ptrdiff_t(i), ids[i]) != ids.begin() + ptrdiff_t(i))
      return void(Reject());
  }
  // All ids are tested before the object is added, so a rejected message leaves nothing half done.
  for (ViewId id : ids) {
    if (views_.count(id)) return void(Reject());  // a duplicate can only be a stale copy: keep ours
  }
  AddObject(ObjectOf(m.body, m.sender));
}

// From the master only, with ids of any actor's range (the creator may have left since), each
// once and none in use here.
void NetClient::On(MsgRoomObjectInstantiated& m) {
  const auto& ids = m.body.viewIds;
  if (m.sender == myActor_ || !room_ || m.sender != room_->master || ids.empty()) return void(Reject());
  for (size_t i = 0; i < ids.size(); ++i) {
    if (IsSceneViewId(ids[i]) || ids[i] % ViewId(kViewIdsPerActor) == 0 || views_.count(ids[i]) ||
        std::find(ids.begin(), ids.begin() + ptrdiff_t(i), ids[i]) != ids.begin() + ptrdiff_t(i))
      return void(Reject());
  }
  // This empties the id list checked above, so it must stay below the loop.
  NetObject obj = ObjectOf(m.body, m.sender);
  obj.roomObject = true;
  AddObject(std::move(obj));
}

void NetClient::On(MsgDestroyed& m) {
  // The master may destroy scene views and any object; other members may destroy only what they
  // own.
  const bool byMaster = room_ && m.sender == room_->master;
  if (IsSceneViewId(m.body.viewId)) {
    if (!byMaster) return void(Reject());
    return RemoveSceneView(m.body.viewId);
  }
  const NetObject* obj = FindObject(m.body.viewId);
  if (!obj) return;  // already gone here (a harmless race)
  if (obj->owner != m.sender && !byMaster) return void(Reject());
  RemoveObject(m.body.viewId);
}

void NetClient::On(MsgCalled& m) {
  // Any member may call any view. Ownership is not tested, and the sender is passed on so that a
  // handler can decide for itself.
  if (!IsMember(m.sender)) return void(Reject());
  DispatchCall(m.sender, m.body);
}

void NetClient::On(MsgStateRelayed& m) {
  // Only the present owner may write a view's state. For a scene view that is the master, so a
  // state still on its way when the role changes is rejected.
  if (OwnerOf(m.body.viewId) != m.sender || m.sender == myActor_) return void(Reject());
  auto it = views_.find(m.body.viewId);
  // A view nobody has bound is no fault of the sender, so it goes to a counter of its own and not
  // to the rejected ones.
  if (it == views_.end() || !it->second.binding || IsMine(m.body.viewId)) {
    counters_.statesWithoutHandler += 1;
    return;
  }
  NetStateStream stream(m.body.payload);
  it->second.binding->OnNetReadState(stream, m.sender);
}

// ---- rooms -----------------------------------------------------------------------------

NetClient::Status NetClient::JoinRandomRoom(const NetProperties& expected, uint8_t expectedMaxPlayers) {
  if (state_ != ClientState::ConnectedToMasterServer && state_ != ClientState::JoinedLobby)
    return Fail(IsConnected() ? Status::Busy : Status::NotConnected);
  MsgJoinRandom m;
  m.expected = expected;
  m.expectedMaxPlayers = expectedMaxPlayers;
  // A request that cannot be encoded leaves the state untouched, so the game may correct it and
  // try again. Joining is set only after this, yet in time, because answers are read only in
  // Service.
  if (Status s = Queue(m, Channel::Control); s != Status::Ok) return s;
  state_ = ClientState::Joining;
  creating_ = false;
  if (offline_) EnterOfflineRoom(false);
  return Fail(Status::Ok);
}

NetClient::Status NetClient::CreateRoom(const std::string& name, uint8_t maxPlayers, const NetProperties& props,
                                        const std::vector<std::string>& lobbyKeys) {
  if (state_ != ClientState::ConnectedToMasterServer && state_ != ClientState::JoinedLobby)
    return Fail(IsConnected() ? Status::Busy : Status::NotConnected);
  MsgCreateRoom m;
  m.name = name;
  m.maxPlayers = maxPlayers;
  m.props = props;
  m.lobbyKeys = lobbyKeys;
  if (Status s = Queue(m, Channel::Control); s != Status::Ok) return s;
  state_ = ClientState::Joining;
  creating_ = true;
  if (offline_) {
    room_.reset();
    EnterOfflineRoom(true);
    // The offline room is filled in after it was entered, but its notifications wait for the next
    // Service, so listeners already see these values.
    room_->props = props;
    room_->lobbyKeys = lobbyKeys;
    room_->maxPlayers = maxPlayers;
    if (!name.empty()) room_->name = name;
  }
  return Fail(Status::Ok);
}

void NetClient::EnterOfflineRoom(bool created) {
  // The local player is actor 1, the only member and the master, so master-only operations work
  // offline as well.
  NetRoom room;
  room.name = "offline room";
  room.maxPlayers = 1;
  room.master = 1;
  room.players.push_back({1, settings_.nickname});
  room_ = std::move(room);
  myActor_ = 1;
  nextViewSlot_ = 1;
  state_ = ClientState::Joined;
  creating_ = false;
  pending_.push_back([this, created] {
    if (created) Notify([](NetListener& l) { l.OnCreatedRoom(); });
    Notify([](NetListener& l) { l.OnJoinedRoom(); });
  });
}

NetClient::Status NetClient::LeaveRoom() {
  // There is no link to send a leave message over, so the attempt is dropped and the client ends
  // up disconnected, not back in the lobby.
  if (state_ == ClientState::Reconnecting) {
    AbandonReconnect(DisconnectCause::DisconnectByClientLogic, true);
    return Fail(Status::Ok);
  }
  if (state_ != ClientState::Joined) return Fail(Status::NotInRoom);
  Queue(MsgLeaveRoom{}, Channel::Room);
  // Objects vanish at once, without waiting for the server's answer. Traffic of the old room that
  // still arrives is then dropped, as the state is no longer Joined.
  ResetRoom();
  if (offline_) {
    state_ = ClientState::ConnectedToMasterServer;
    pending_.push_back([this] { Notify([](NetListener& l) { l.OnLeftRoom(); }); });
  } else {
    state_ = ClientState::Leaving;
    // Sent now and not at the next send tick, so the server hears of the leave without delay.
    FlushOutgoing();
  }
  return Fail(Status::Ok);
}

NetClient::Status NetClient::SetRoomOpen(bool open) {
  if (!InRoom()) return Fail(Status::NotInRoom);
  // Changed here at once; the returned status tells only whether the request could be queued.
  room_->isOpen = open;
  return Queue(MsgSetRoomOpen{open}, Channel::Room);
}

// ---- notifications ---------------------------------------------------------------------

void NetClient::AddListener(NetListener* listener) {
  // A listener added twice is kept once, so it hears each event once and a single RemoveListener
  // is enough.
  if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) listeners_.push_back(listener);
}

void NetClient::RemoveListener(NetListener* listener) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

// Listeners may add or remove listeners (or call the client) while being notified.
template <class F>
void NetClient::Notify(F&& f) {
  // Walks a copy and looks each listener up again before the call. One removed during the round is
  // not called any more, and one added hears from the next event on.
  auto copy = listeners_;
  for (NetListener* l : copy) {
    if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) f(*l);
  }
}

// ---- views and objects -----------------------------------------------------------------

bool NetClient::AllocateViewIds(size_t count, std::vector<ViewId>& out) {
  // Counts the views of every object this actor owns, including room objects while it is master,
  // so the limit covers both kinds.
  size_t mine = 0;
  for (const auto& [id, obj] : objects_) {
    if (obj.owner == myActor_) mine += obj.viewIds.size();
  }
  if (mine + count > kMaxViewsPerActor) return false;
  ViewId base = myActor_ * ViewId(kViewIdsPerActor);
  // Goes on from the last slot used and skips ids in use, so a freed id returns only after the
  // cycle has wrapped. For actor 3 with 1000 ids per actor the ids are 3001 to 3999, and slot 999
  // is followed by 999 % 999 + 1 = 1. The number of tries is bounded, so a full range ends in
  // false instead of an endless loop; the list may then hold some ids, and the caller must discard
  // it.
  for (uint32_t tries = 0; tries < kViewIdsPerActor && out.size() < count; ++tries) {
    ViewId id = base + ViewId(nextViewSlot_);
    nextViewSlot_ = nextViewSlot_ % (kViewIdsPerActor - 1) + 1;  // 1..999, cycling
    if (!views_.count(id)) out.push_back(id);
  }
  return out.size() == count;
}

ViewId NetClient::Instantiate(const std::string& templateName, Vec3 position, Quat rotation, uint8_t group,
                              NetArgs data, size_t viewCount) {
  return InstantiateObject(templateName, position, rotation, group, std::move(data), viewCount, false);
}

ViewId NetClient::InstantiateRoomObject(const std::string& templateName, Vec3 position, Quat rotation, uint8_t group,
                                        NetArgs data, size_t viewCount) {
  return InstantiateObject(templateName, position, rotation, group, std::move(data), viewCount, true);
}

ViewId NetClient::InstantiateObject(const std::string& templateName, Vec3 position, Quat rotation, uint8_t group,
                                    NetArgs data, size_t viewCount, bool roomObject) {
  // Failures return 0, after the comma has passed the reason to Fail.
  if (state_ != ClientState::Joined) return Fail(Status::NotInRoom), 0;
  if (roomObject && !IsMasterClient()) return Fail(Status::NotAllowed), 0;
  if (viewCount == 0 || viewCount > kMaxViewIdsPerObject) return Fail(Status::InvalidArgument), 0;
  MsgInstantiate m;
  if (!AllocateViewIds(viewCount, m.body.viewIds)) return Fail(Status::NoFreeViewId), 0;
  m.body.templateName = templateName;
  m.body.position = position;
  m.body.rotation = rotation;
  m.body.group = group;
  m.body.data = std::move(data);
  // The room variant gets a copy of the body, because the fields of the original are still needed
  // for the local object below.
  Status queued = roomObject ? Queue(MsgInstantiateRoomObject{m.body}, Channel::Room) : Queue(m, Channel::Room);
  // Nothing has been added locally yet, so a message that does not encode leaves no object that
  // others would never see.
  if (queued != Status::Ok) return 0;
  NetObject obj;
  obj.roomObject = roomObject;
  obj.viewIds = m.body.viewIds;
  obj.owner = myActor_;
  obj.templateName = templateName;
  obj.position = position;
  obj.rotation = rotation;
  obj.group = group;
  obj.data = std::move(m.body.data);
  // Read before the object is moved into the table. The factory is told inside AddObject, so the
  // game's instance exists before the caller receives the id.
  ViewId id = obj.Id();
  AddObject(std::move(obj));
  return id;
}

NetClient::Status NetClient::Destroy(ViewId anyView) {
  if (state_ != ClientState::Joined) return Fail(Status::NotInRoom);
  if (IsSceneViewId(anyView)) {
    if (!IsMasterClient()) return Fail(Status::NotAllowed);
    // Scene views have no object to look up, so the remembered destructions tell whether this one
    // is already gone.
    if (SceneViewDestroyed(anyView)) return Fail(Status::UnknownView);
    MsgDestroy m;
    m.body.viewId = anyView;
    Status s = Queue(m, Channel::Room);
    RemoveSceneView(anyView);
    return Fail(s);
  }
  const NetObject* obj = FindObject(anyView);
  if (!obj) return Fail(Status::UnknownView);
  if (obj->owner != myActor_ && !IsMasterClient()) return Fail(Status::NotAllowed);
  MsgDestroy m;
  // Any view of the object may be passed in; the message names the object by its own id.
  m.body.viewId = obj->Id();
  Status s = Queue(m, Channel::Room);
  // Frees what obj points to, so obj must not be used after this. The object goes even if the
  // message could not be queued, and the status says so.
  RemoveObject(anyView);
  return Fail(s);
}

void NetClient::AddObject(NetObject object) {
  ViewId id = object.Id();
  // Every view id leads to the object's id, so any of them finds the object. The entries are
  // written before the factory is called, which lets it bind its views from OnNetInstantiate.
  for (ViewId v : object.viewIds) views_[v] = ViewEntry{id, nullptr};
  auto [it, inserted] = objects_.emplace(id, std::move(object));
  if (factory_) factory_->OnNetInstantiate(it->second);
}

void NetClient::RemoveObject(ViewId anyView) {
  auto v = views_.find(anyView);
  // An objectId of 0 marks a scene view, which goes through RemoveSceneView instead.
  if (v == views_.end() || v->second.objectId == 0) return;
  auto it = objects_.find(v->second.objectId);
  if (it != objects_.end()) EraseObject(it);
}

// Takes the object out of the table first, then its view entries (only those that still
// name it), then tells the factory: each call removes exactly one object.
void NetClient::EraseObject(std::map<ViewId, NetObject>::iterator it) {
  ViewId id = it->first;
  NetObject obj = std::move(it->second);
  objects_.erase(it);
  for (ViewId v : obj.viewIds) {
    auto e = views_.find(v);
    if (e != views_.end() && e->second.objectId == id) views_.erase(e);
  }
  // The tables no longer know the object here, so the factory works from the copy it is given;
  // looking the id up would find nothing.
  if (factory_) factory_->OnNetDestroy(obj);
}

// Ends however the tables look: every step removes one object (the factory may not add any
// while the room goes, and a remote one cannot arrive meanwhile).
void NetClient::RemoveAllObjects() {
  for (size_t left = objects_.size(); !objects_.empty() && left > 0; --left) EraseObject(objects_.begin());
  objects_.clear();
}

// Remembered for the rest of the room; the factory hears of it only when the view is bound here.
void NetClient::RemoveSceneView(ViewId id) {
  // A second destruction of the same view ends here, so the factory is told once at most by this
  // path.
  if (!destroyedScene_.insert(id).second) return;
  auto v = views_.find(id);
  if (v == views_.end() || v->second.objectId != 0) return;
  views_.erase(v);
  if (factory_) factory_->OnNetDestroySceneView(id);
}

// Leaving the room: its objects go, and scene destructions no longer apply.
void NetClient::ResetRoom() {
  // Objects go first, while room_ still stands, so the factory can still read the room in its
  // callbacks. Scene view bindings are not objects and stay registered for the next room.
  RemoveAllObjects();
  room_.reset();
  destroyedScene_.clear();
  ForgetToken();
}

void NetClient::ForgetToken() {
  // Overwrites the bytes first, as clear by itself only sets the size to zero.
  std::fill(token_.begin(), token_.end(), uint8_t(0));
  token_.clear();
}

const NetObject* NetClient::FindObject(ViewId anyView) const {
  auto v = views_.find(anyView);
  if (v == views_.end() || v->second.objectId == 0) return nullptr;
  auto it = objects_.find(v->second.objectId);
  return it == objects_.end() ? nullptr : &it->second;
}

NetClient::Status NetClient::RegisterSceneView(ViewId id, NetViewBinding* binding) {
  if (!IsSceneViewId(id)) return Fail(Status::InvalidArgument);
  // An id already held by an object must not be turned into a scene view, or the object would lose
  // its entry.
  if (auto it = views_.find(id); it != views_.end() && it->second.objectId != 0) return Fail(Status::InvalidArgument);
  // The destruction may have arrived before this view was registered, for instance while the scene
  // was still loading. The factory then hears of it now, and the view is not bound.
  if (SceneViewDestroyed(id)) {
    if (factory_) factory_->OnNetDestroySceneView(id);
    return Fail(Status::UnknownView);
  }
  views_[id] = ViewEntry{0, binding};
  return Fail(Status::Ok);
}

NetClient::Status NetClient::BindView(ViewId id, NetViewBinding* binding) {
  auto it = views_.find(id);
  if (it == views_.end()) return Fail(Status::UnknownView);
  // Only the pointer is kept, and calls and states go straight through it. A binding must
  // therefore be unbound before it is destroyed.
  it->second.binding = binding;
  return Fail(Status::Ok);
}

void NetClient::UnbindView(ViewId id) {
  auto it = views_.find(id);
  if (it == views_.end()) return;
  // A scene view's entry exists only for its binding and goes with it. An object's entry must
  // stay, because it still leads to the object.
  if (it->second.objectId == 0)
    views_.erase(it);
  else
    it->second.binding = nullptr;
}

ActorNr NetClient::OwnerOf(ViewId id) const {
  // Scene views follow the master role, so their owner changes with it and no entry needs an
  // update.
  if (IsSceneViewId(id)) return MasterActor();
  const NetObject* obj = FindObject(id);
  return obj ? obj->owner : 0;
}

bool NetClient::IsMine(ViewId id) const {
  ActorNr owner = OwnerOf(id);
  // Owner 0 means an unknown view. Without this test such a view would pass as ours whenever the
  // local actor is 0 too.
  return owner != 0 && owner == LocalActor();
}

// ---- calls and streams -----------------------------------------------------------------

NetClient::Status NetClient::Call(ViewId view, const std::string& method, CallTarget target, NetArgs args) {
  if (!InRoom()) return Fail(Status::NotInRoom);
  if (IsSceneViewId(view) ? SceneViewDestroyed(view) : !FindObject(view)) return Fail(Status::UnknownView);
  MsgCall m;
  m.body.viewId = view;
  m.body.method = method;
  m.body.target = target;
  m.body.args = std::move(args);
  // All and AllBuffered run here and go out as well. MasterClient runs only here if we are the
  // master and only goes out if we are not. Any other target is only sent.
  bool runHere = target == CallTarget::All || target == CallTarget::AllBuffered ||
                 (target == CallTarget::MasterClient && IsMasterClient());
  bool sendOut = !(target == CallTarget::MasterClient && IsMasterClient());
  if (sendOut) {
    if (Status s = Queue(m, Channel::Room); s != Status::Ok) return s;
  } else {
    std::vector<uint8_t> probe;  // the same bounds apply to calls that stay here
    if (NetCodec::EncodeClient(m, probe) != WireError::Ok) return Fail(Status::TooLarge);
  }
  // Runs after queuing, so calls the handler makes in turn follow this one on the wire. If queuing
  // failed, it runs nowhere, neither here nor on the others.
  if (runHere) DispatchCall(myActor_, m.body);
  return Fail(Status::Ok);
}

void NetClient::DispatchCall(ActorNr sender, const CallBody& call) {
  auto it = views_.find(call.viewId);
  // The view may be unknown here or have no binding yet. The call is then counted and dropped, not
  // kept for later.
  if (it == views_.end() || !it->second.binding) {
    counters_.callsWithoutHandler += 1;
    return;
  }
  NetCallInfo info{sender, call.viewId, call.method, call.args};
  it->second.binding->OnNetCall(info);
}

void NetClient::SerializeViews() {
  if (offline_) return;
  // The views are gathered first, because game code run by OnNetWriteState may add or remove
  // entries of views_. The list holds plain pointers, so that code must not destroy another
  // binding still waiting in it.
  std::vector<std::pair<ViewId, NetViewBinding*>> mine;
  for (const auto& [id, entry] : views_) {
    if (entry.binding && entry.binding->HasObserved() && IsMine(id)) mine.emplace_back(id, entry.binding);
  }
  for (auto& [id, binding] : mine) {
    NetStateStream stream;
    binding->OnNetWriteState(stream);
    if (stream.Empty()) continue;
    // A state that did not fit is dropped whole and counted, as a cut one could not be read on the
    // other side.
    if (stream.Overflowed()) {
      counters_.oversizedStates += 1;
      continue;
    }
    MsgState m;
    m.body.viewId = id;
    m.body.payload = stream.Bytes();
    // Stays queued until the next flush. The status is ignored, since the next round writes the
    // state anew.
    Queue(m, Channel::State);
  }
}

}  // namespace arena::net
