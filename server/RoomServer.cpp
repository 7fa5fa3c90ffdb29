#include "server/RoomServer.h"

#include <algorithm>

#include "platform/net/NetCodec.h"

namespace arena::server {

using namespace arena::net;

RoomServer::RoomServer(ServerTransport& transport, Options options)
    : transport_(transport), options_(std::move(options)) {}

void RoomServer::OnConnect(PeerId peer, uint64_t nowMs) {
  nowMs_ = nowMs;
  Peer p;
  p.id = peer;
  p.abuseAtMs = nowMs;
  peers_[peer] = std::move(p);
}

void RoomServer::OnDisconnect(PeerId peer) {
  auto it = peers_.find(peer);
  if (it == peers_.end()) return;
  if (it->second.room) Leave(it->second, false);
  peers_.erase(it);
}

void RoomServer::OnTransportDrop(PeerId peer, DropReason reason, uint64_t nowMs) {
  auto it = peers_.find(peer);
  if (it == peers_.end()) return metrics_.CountDrop(reason);
  nowMs_ = nowMs;
  if (it->second.phase == Phase::Closing) return metrics_.CountDrop(reason);
  Drop(it->second, reason);
}

void RoomServer::CloseAll(RefuseReason reason) {
  for (auto& [id, p] : peers_) {
    if (p.phase != Phase::Closing) Refuse(p, reason, "server shutting down");
  }
}

void RoomServer::OnReceive(PeerId peer, std::span<const uint8_t> bytes, uint64_t nowMs) {
  nowMs_ = nowMs;
  auto it = peers_.find(peer);
  if (it == peers_.end()) return;
  Peer& p = it->second;
  if (p.phase == Phase::Closing) return;
  if (!bytes.empty()) metrics_.CountIn(bytes[0], bytes.size());
  if (bytes.size() > kMaxClientMessageBytes) return Drop(p, DropReason::Oversized);
  if (!p.messages.Take(1.0, nowMs) || !p.bytes.Take(double(bytes.size()), nowMs))
    return Drop(p, DropReason::RateLimited);
  ClientMessage msg;
  WireError err = NetCodec::DecodeClient(bytes, msg);
  if (err != WireError::Ok) {
    metrics_.CountMalformed(err);
    return Drop(p, DropReason::Malformed);  // counted once more under the reason total
  }
  if (!Admit(p, msg)) return;
  current_ = bytes;
  std::visit([this, &p](auto& m) { Handle(p, m); }, msg);
  current_ = {};
}

// Which messages each phase accepts.
bool RoomServer::Admit(Peer& p, const ClientMessage& m) {
  bool hello = std::holds_alternative<MsgHello>(m);
  bool lobby = std::holds_alternative<MsgJoinLobby>(m) || std::holds_alternative<MsgJoinRandom>(m) ||
               std::holds_alternative<MsgCreateRoom>(m);
  switch (p.phase) {
    case Phase::AwaitingHello:
      if (hello) return true;
      Drop(p, DropReason::WrongPhase);
      return false;
    case Phase::Connected:
      if (lobby) return true;
      Drop(p, hello ? DropReason::WrongPhase : DropReason::NotInRoom);
      return false;
    case Phase::InRoom:
      if (!hello && !lobby) return true;
      Drop(p, DropReason::WrongPhase);
      return false;
    case Phase::Closing: return false;
  }
  return false;
}

void RoomServer::Drop(Peer& p, DropReason reason) {
  if (reason != DropReason::Malformed) metrics_.CountDrop(reason);
  double weight = DropAbuseWeight(reason);
  if (weight == 0) return;
  double elapsed = double(nowMs_ - std::min(nowMs_, p.abuseAtMs)) / 1000.0;
  p.abuse = std::max(0.0, p.abuse - elapsed * kAbuseDecayPerSecond) + weight;
  p.abuseAtMs = nowMs_;
  if (p.abuse > kAbuseDisconnectScore) {
    metrics_.CountAbuseDisconnect();
    Refuse(p, RefuseReason::Abuse, "too many rejected messages");
  }
}

void RoomServer::Refuse(Peer& p, RefuseReason reason, const std::string& message) {
  MsgRefused m;
  m.reason = reason;
  m.message = message;
  PeerId id = p.id;
  SendTo(std::span<const PeerId>(&id, 1), Channel::Control, m);
  if (p.room) Leave(p, false);
  p.phase = Phase::Closing;
  transport_.Disconnect(id, reason);
}

void RoomServer::Handle(Peer& p, MsgHello& m) {
  if (m.protocolVersion != kProtocolVersion) {
    return Refuse(p, RefuseReason::VersionMismatch,
                  "protocol version " + std::to_string(m.protocolVersion) + " is not the server's " +
                      std::to_string(kProtocolVersion));
  }
  p.nickname = m.nickname;
  p.gameVersion = m.gameVersion;
  p.phase = Phase::Connected;
  MsgWelcome w;
  w.region = options_.region;
  PeerId id = p.id;
  SendTo(std::span<const PeerId>(&id, 1), Channel::Control, w);
}

void RoomServer::Handle(Peer& p, MsgJoinLobby&) {
  PeerId id = p.id;
  SendTo(std::span<const PeerId>(&id, 1), Channel::Control, MsgLobbyJoined{});
}

void RoomServer::Handle(Peer& p, MsgJoinRandom& m) {
  for (auto& [seq, room] : rooms_) {
    if (room->Matches(p.gameVersion, m.expected, m.expectedMaxPlayers)) return Join(p, *room);
  }
  MsgJoinRandomFailed f;
  f.code = ReturnCode::NoMatchFound;
  f.message = "no open room matches";
  PeerId id = p.id;
  SendTo(std::span<const PeerId>(&id, 1), Channel::Control, f);
}

void RoomServer::Handle(Peer& p, MsgCreateRoom& m) {
  MsgCreateRoomFailed f;
  if (rooms_.size() >= options_.maxRooms) {
    f.code = ReturnCode::ServerFull;
    f.message = "the server holds its maximum number of rooms";
  } else if (!m.name.empty() && roomByName_.count(m.name)) {
    f.code = ReturnCode::GameIdAlreadyExists;
    f.message = "a room of that name exists";
  }
  if (f.code != ReturnCode::Ok) {
    PeerId id = p.id;
    return SendTo(std::span<const PeerId>(&id, 1), Channel::Control, f);
  }
  uint64_t seq = nextRoomSeq_++;
  std::string name = m.name.empty() ? "room-" + std::to_string(seq) : m.name;
  auto room = std::make_unique<Room>(seq, name);
  room->gameVersion = p.gameVersion;
  room->maxPlayers = m.maxPlayers == 0 ? uint8_t(kMaxPlayersPerRoom) : m.maxPlayers;
  room->isOpen = m.isOpen;
  room->isVisible = m.isVisible;
  room->props = std::move(m.props);
  room->lobbyKeys = std::move(m.lobbyKeys);
  Room& ref = *room;
  rooms_.emplace(seq, std::move(room));
  roomByName_[name] = seq;
  Join(p, ref);
}

// Seats the peer, then sends it the room, the cached objects, the destroyed scene views and
// the buffered calls, in that order on the room channel, and tells the others.
void RoomServer::Join(Peer& p, Room& room) {
  Room::Member& me = room.Seat(p.id, p.nickname);
  p.room = &room;
  p.actor = me.actor;
  p.phase = Phase::InRoom;
  MsgRoomJoined j;
  j.roomName = room.Name();
  j.actor = p.actor;
  j.master = room.Master();
  j.maxPlayers = room.maxPlayers;
  j.isOpen = room.isOpen;
  j.props = room.props;
  j.lobbyKeys = room.lobbyKeys;
  for (const auto& m : room.Members()) j.players.push_back({m.actor, m.nickname});
  PeerId id = p.id;
  std::span<const PeerId> self(&id, 1);
  SendTo(self, Channel::Room, j);
  for (const auto& [key, obj] : room.Objects()) SendBytes(self, Channel::Room, obj.relay);
  for (const auto& gone : room.DestroyedSceneViews()) SendBytes(self, Channel::Room, gone.relay);
  for (const auto& call : room.Buffered()) SendBytes(self, Channel::Room, call.relay);
  auto others = room.PeersExcept(p.actor);
  SendTo(others, Channel::Room, MsgPlayerJoined{{p.actor, p.nickname}});
}

// Master change first, then the leave notification, then the cleanup of the leaver's objects
// (every client destroys them on the leave notification).
void RoomServer::Leave(Peer& p, bool notifyLeaver) {
  Room& room = *p.room;
  ActorNr actor = p.actor;
  p.room = nullptr;
  p.actor = 0;
  if (p.phase == Phase::InRoom) p.phase = Phase::Connected;
  ActorNr newMaster = room.Unseat(actor);
  if (notifyLeaver) {
    PeerId id = p.id;
    SendTo(std::span<const PeerId>(&id, 1), Channel::Room, MsgLeftRoom{});
  }
  if (room.Members().empty()) return DeleteRoom(room);
  auto others = room.PeersExcept(0);
  if (newMaster != 0) SendTo(others, Channel::Room, MsgMasterChanged{newMaster});
  SendTo(others, Channel::Room, MsgPlayerLeft{actor});
  room.RemoveObjectsOf(actor);
  room.RemoveBufferedOf(actor);
}

void RoomServer::DeleteRoom(Room& room) {
  roomByName_.erase(room.Name());
  rooms_.erase(room.Seq());
}

void RoomServer::Handle(Peer& p, MsgLeaveRoom&) { Leave(p, true); }

void RoomServer::Handle(Peer& p, MsgSetRoomOpen& m) {
  p.room->isOpen = m.isOpen;
  auto all = p.room->PeersExcept(0);
  SendTo(all, Channel::Room, MsgRoomOpenChanged{m.isOpen});
}

void RoomServer::Handle(Peer& p, MsgInstantiate& m) {
  Room& room = *p.room;
  const auto& ids = m.body.viewIds;
  for (size_t i = 0; i < ids.size(); ++i) {
    if (ViewOwnerActor(ids[i]) != p.actor || ids[i] % kViewIdsPerActor == 0) return Drop(p, DropReason::ViewOutOfRange);
    if (room.ViewInUse(ids[i]) || std::find(ids.begin(), ids.begin() + i, ids[i]) != ids.begin() + i)
      return Drop(p, DropReason::ViewInUse);
  }
  Room::Member* me = room.FindMember(p.actor);
  if (me->viewCount + ids.size() > kMaxViewsPerActor) return Drop(p, DropReason::TooManyViews);
  Room::Object obj;
  obj.owner = p.actor;
  obj.viewIds = ids;
  NetCodec::StampRelay(MsgType::Instantiated, p.actor, current_, obj.relay);
  auto others = room.PeersExcept(p.actor);
  SendBytes(others, Channel::Room, obj.relay);
  room.AddObject(std::move(obj));
}

// Objects: their owner or the master. Scene views: the current master only, once; the
// destruction is remembered for late joiners.
void RoomServer::Handle(Peer& p, MsgDestroy& m) {
  Room& room = *p.room;
  ViewId id = m.body.viewId;
  bool isMaster = room.Master() == p.actor;
  if (IsSceneViewId(id)) {
    if (!isMaster) return Drop(p, DropReason::NotOwner);
    if (room.SceneViewDestroyed(id)) return Drop(p, DropReason::UnknownView);  // e.g. around a master change
    Room::DestroyedSceneView gone;
    gone.viewId = id;
    NetCodec::StampRelay(MsgType::Destroyed, p.actor, current_, gone.relay);
    SendBytes(room.PeersExcept(p.actor), Channel::Room, gone.relay);
    room.DestroySceneView(std::move(gone));
    return;
  }
  const Room::Object* obj = room.FindObject(id);
  if (!obj) return Drop(p, DropReason::UnknownView);
  if (obj->owner != p.actor && !isMaster) return Drop(p, DropReason::NotOwner);
  room.RemoveObject(id);
  RelayToOthers(p, MsgType::Destroyed, Channel::Room);
}

bool RoomServer::MayWriteView(const Room& room, ActorNr actor, ViewId id, DropReason& why) const {
  if (IsSceneViewId(id)) {
    if (room.SceneViewDestroyed(id)) {
      why = DropReason::UnknownView;
      return false;
    }
    why = DropReason::NotOwner;
    return room.Master() == actor;
  }
  const Room::Object* obj = room.FindObject(id);
  if (!obj) {
    why = DropReason::UnknownView;
    return false;
  }
  why = DropReason::NotOwner;
  return obj->owner == actor;
}

void RoomServer::Handle(Peer& p, MsgCall& m) {
  Room& room = *p.room;
  ViewId id = m.body.viewId;
  if (IsSceneViewId(id) ? room.SceneViewDestroyed(id) : !room.FindObject(id)) return Drop(p, DropReason::UnknownView);
  CallTarget target = m.body.target;
  if (target == CallTarget::MasterClient) {
    if (room.Master() == p.actor) return;  // ran on the sender at once
    Room::Member* master = room.FindMember(room.Master());
    NetCodec::StampRelay(MsgType::Called, p.actor, current_, scratch_);
    PeerId to = master->peer;
    return SendBytes(std::span<const PeerId>(&to, 1), Channel::Room, scratch_);
  }
  if (target == CallTarget::AllBuffered || target == CallTarget::OthersBuffered) {
    size_t size = current_.size() + 4;
    Room::Member* me = room.FindMember(p.actor);
    if (room.Buffered().size() >= kMaxBufferedCallsPerRoom || room.BufferedBytes() + size > kMaxBufferedBytesPerRoom ||
        me->bufferedCalls >= kMaxBufferedCallsPerActor || me->bufferedBytes + size > kMaxBufferedBytesPerActor)
      return Drop(p, DropReason::BufferFull);
    Room::BufferedCall call;
    call.viewId = id;
    call.sender = p.actor;
    call.fromMaster = room.Master() == p.actor;
    NetCodec::StampRelay(MsgType::Called, p.actor, current_, call.relay);
    SendBytes(room.PeersExcept(p.actor), Channel::Room, call.relay);
    room.AddBuffered(std::move(call));
    return;
  }
  RelayToOthers(p, MsgType::Called, Channel::Room);
}

void RoomServer::Handle(Peer& p, MsgState& m) {
  DropReason why;
  if (!MayWriteView(*p.room, p.actor, m.body.viewId, why)) return Drop(p, why);
  RelayToOthers(p, MsgType::StateRelayed, Channel::State);
}

void RoomServer::RelayToOthers(Peer& p, MsgType relayType, Channel channel) {
  NetCodec::StampRelay(relayType, p.actor, current_, scratch_);
  SendBytes(p.room->PeersExcept(p.actor), channel, scratch_);
}

template <class M>
void RoomServer::SendTo(std::span<const PeerId> to, Channel channel, const M& message) {
  if (to.empty()) return;
  std::vector<uint8_t> bytes;
  WireError err = NetCodec::EncodeServer(message, bytes);
  (void)err;  // our own messages are built within their bounds
  SendBytes(to, channel, bytes);
}

void RoomServer::SendBytes(std::span<const PeerId> to, Channel channel, const std::vector<uint8_t>& bytes) {
  if (to.empty() || bytes.empty()) return;
  metrics_.CountOut(bytes[0], bytes.size(), to.size());
  transport_.Send(to, channel, bytes);
}

ServerGauges RoomServer::Gauges() const {
  ServerGauges g;
  g.peers = peers_.size();
  g.rooms = rooms_.size();
  for (const auto& [seq, room] : rooms_) {
    g.bufferedCalls += room->Buffered().size();
    g.bufferedBytes += room->BufferedBytes();
    g.cachedObjects += room->Objects().size();
  }
  return g;
}

const Room* RoomServer::FindRoom(const std::string& name) const {
  auto it = roomByName_.find(name);
  return it == roomByName_.end() ? nullptr : rooms_.at(it->second).get();
}

}  // namespace arena::server
