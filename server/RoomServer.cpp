/*
 * Takes messages from connected peers, checks them and relays them among the members of a room,
 * keeping enough per room to bring late joiners and returning members up to date. OnReceive runs
 * size, rate, decode and phase checks, then picks the Handle overload for the message; a rejected
 * one goes to Drop, which may end the connection. Outgoing traffic ends in SendBytes, but
 * room-channel messages pass through SendRoom or SendRoomTo first so that they are remembered for
 * a rejoin. A seated peer points to its room while the room's member holds the peer id, so both
 * sides must change together.
 */
#include "server/RoomServer.h"

#include <algorithm>

#include "platform/net/NetCodec.h"
#include "server/SessionToken.h"

namespace arena::server {

using namespace arena::net;

RoomServer::RoomServer(ServerTransport& transport, Options options)
    : transport_(transport), options_(std::move(options)) {}

void RoomServer::OnConnect(PeerId peer, uint64_t nowMs) {
  nowMs_ = nowMs;
  Peer p;
  p.id = peer;
  p.abuseAtMs = nowMs;
  // Assigning rather than emplacing means that an id used again starts from a fresh Peer in
  // AwaitingHello.
  peers_[peer] = std::move(p);
}

// Holds a place only if the connection broke while the peer was in a room. Refuse and a takeover
// in the rejoin handler clear p.room beforehand, so the late disconnect of such a peer just erases
// its entry.
void RoomServer::OnDisconnect(PeerId peer) {
  auto it = peers_.find(peer);
  if (it == peers_.end()) return;
  if (it->second.room) {
    if (it->second.phase == Phase::InRoom)
      Hold(it->second);
    else
      Leave(it->second, false);
  }
  peers_.erase(it);
}

void RoomServer::Tick(uint64_t nowMs) {
  // The later time wins, so a tick with an older reading cannot move the clock back.
  nowMs_ = std::max(nowMs_, nowMs);
  if (held_ == 0) return;
  // Expired members are collected first because Depart removes members and may delete the room,
  // which would invalidate the loops over both.
  std::vector<std::pair<uint64_t, ActorNr>> due;
  for (const auto& [seq, room] : rooms_) {
    for (const auto& m : room->Members()) {
      if (m.away && m.awayUntilMs <= nowMs_) due.emplace_back(seq, m.actor);
    }
  }
  for (auto [seq, actor] : due) {
    auto it = rooms_.find(seq);
    if (it == rooms_.end()) continue;
    metrics_.CountHoldGivenUp();
    Depart(*it->second, actor);
  }
}

void RoomServer::OnTransportDrop(PeerId peer, DropReason reason, uint64_t nowMs) {
  auto it = peers_.find(peer);
  // A drop for an unknown or closing peer is still counted, but there is no score left worth
  // raising.
  if (it == peers_.end()) return metrics_.CountDrop(reason);
  nowMs_ = nowMs;
  if (it->second.phase == Phase::Closing) return metrics_.CountDrop(reason);
  Drop(it->second, reason);
}

void RoomServer::CloseAll(RefuseReason reason) {
  for (auto& [id, p] : peers_) {
    // Peers already Closing are skipped, so they are not disconnected a second time.
    if (p.phase != Phase::Closing) Refuse(p, reason, "server shutting down");
  }
}

void RoomServer::OnReceive(PeerId peer, std::span<const uint8_t> bytes, uint64_t nowMs) {
  nowMs_ = nowMs;
  auto it = peers_.find(peer);
  if (it == peers_.end()) return;
  Peer& p = it->second;
  if (p.phase == Phase::Closing) return;
  // Counted before the checks, so rejected messages show in the incoming traffic too. An empty
  // message has no type byte to count under.
  if (!bytes.empty()) metrics_.CountIn(bytes[0], bytes.size());
  if (bytes.size() > kMaxClientMessageBytes) return Drop(p, DropReason::Oversized);
  // The message bucket is asked first; if it refuses, the byte bucket is not charged.
  if (!p.messages.Take(1.0, nowMs) || !p.bytes.Take(double(bytes.size()), nowMs))
    return Drop(p, DropReason::RateLimited);
  ClientMessage msg;
  WireError err = NetCodec::DecodeClient(bytes, msg);
  if (err != WireError::Ok) {
    metrics_.CountMalformed(err);
    return Drop(p, DropReason::Malformed);  // counted once more under the reason total
  }
  if (!Admit(p, msg)) return;
  // Handlers that relay stamp these raw bytes instead of encoding the message again. The span
  // borrows the caller's buffer, hence the reset after the visit.
  current_ = bytes;
  std::visit([this, &p](auto& m) { Handle(p, m); }, msg);
  current_ = {};
}

// Which messages each phase accepts.
bool RoomServer::Admit(Peer& p, const ClientMessage& m) {
  bool hello = std::holds_alternative<MsgHello>(m);
  bool lobby = std::holds_alternative<MsgJoinLobby>(m) || std::holds_alternative<MsgJoinRandom>(m) ||
               std::holds_alternative<MsgCreateRoom>(m) || std::holds_alternative<MsgRejoin>(m);
  switch (p.phase) {
    case Phase::AwaitingHello:
      if (hello) return true;
      Drop(p, DropReason::WrongPhase);
      return false;
    case Phase::Connected:
      if (lobby) return true;
      // A room message may still be on its way when its sender has left the room, and NotInRoom
      // adds nothing to the abuse score. A second hello does add to it.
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

// Counts the rejected message and adds its weight to a score that decays with time. The call may
// end in Refuse, which takes the peer out of its room, so callers return at once and do not touch
// p.room afterwards.
void RoomServer::Drop(Peer& p, DropReason reason) {
  // CountMalformed has already raised the Malformed total.
  if (reason != DropReason::Malformed) metrics_.CountDrop(reason);
  double weight = DropAbuseWeight(reason);
  if (weight == 0) return;
  // The min keeps the unsigned subtraction from wrapping if the clock reads earlier than the last
  // drop; the elapsed time is then 0.
  double elapsed = double(nowMs_ - std::min(nowMs_, p.abuseAtMs)) / 1000.0;
  // Decay is applied lazily, at the next weighted drop. With a decay of 1 per second, a score of 5
  // left alone for 2000 ms falls to 3, and a drop of weight 1 makes it 4.
  p.abuse = std::max(0.0, p.abuse - elapsed * kAbuseDecayPerSecond) + weight;
  p.abuseAtMs = nowMs_;
  if (p.abuse > kAbuseDisconnectScore) {
    metrics_.CountAbuseDisconnect();
    Refuse(p, RefuseReason::Abuse, "too many rejected messages");
  }
}

// Tells the peer why, takes it out of its room and closes it. The room is left before the
// disconnect, so no place is held for a refused peer.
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
  // Matchmaking and rejoining compare this with the room's version, which is copied from the peer
  // that created it.
  p.gameVersion = m.gameVersion;
  p.phase = Phase::Connected;
  MsgWelcome w;
  w.region = options_.region;
  PeerId id = p.id;
  SendTo(std::span<const PeerId>(&id, 1), Channel::Control, w);
}

// Only acknowledges: no phase or flag records the lobby, so joining and creating rooms work
// without it.
void RoomServer::Handle(Peer& p, MsgJoinLobby&) {
  PeerId id = p.id;
  SendTo(std::span<const PeerId>(&id, 1), Channel::Control, MsgLobbyJoined{});
}

void RoomServer::Handle(Peer& p, MsgJoinRandom& m) {
  // The map is ordered by sequence number, so the oldest matching room is filled first.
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
  // The code doubles as the verdict: it stays Ok unless one of the tests below sets a failure.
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
  // A limit of 0 asks for the server's maximum.
  room->maxPlayers = m.maxPlayers == 0 ? uint8_t(kMaxPlayersPerRoom) : m.maxPlayers;
  room->isOpen = m.isOpen;
  room->isVisible = m.isVisible;
  room->props = std::move(m.props);
  room->lobbyKeys = std::move(m.lobbyKeys);
  // Taken before the pointer is moved into the map. The Room itself stays where it is on the heap,
  // which is also why peers can keep plain pointers to it.
  Room& ref = *room;
  rooms_.emplace(seq, std::move(room));
  roomByName_[name] = seq;
  Join(p, ref);
}

// Seats the peer, then sends it the room, the cached objects, the destroyed scene views and
// the buffered calls, in that order on the room channel, and tells the others.
void RoomServer::Join(Peer& p, Room& room) {
  Room::Member& me = room.Seat(p.id, p.nickname);
  me.token = NewSessionToken();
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
  // The joiner is already seated, so it finds itself in this list, along with members who are
  // away.
  for (const auto& m : room.Members()) j.players.push_back({m.actor, m.nickname});
  j.token = me.token;
  PeerId id = p.id;
  std::span<const PeerId> self(&id, 1);
  // Goes through SendTo and is therefore not remembered for a rejoin, unlike the relays that
  // follow.
  SendTo(self, Channel::Room, j);
  Room::Member& seated = *room.FindMember(p.actor);
  for (const auto& [key, obj] : room.Objects()) SendRoomTo(seated, obj.relay);
  for (const auto& gone : room.DestroyedSceneViews()) SendRoomTo(seated, gone.relay);
  for (const auto& call : room.Buffered()) SendRoomTo(seated, call.relay);
  SendRoomMessage(room, p.actor, MsgPlayerJoined{{p.actor, p.nickname}});
}

// Master change first, then the leave notification, then the cleanup of the leaver's objects
// (every client destroys them on the leave notification).
void RoomServer::Leave(Peer& p, bool notifyLeaver) {
  Room& room = *p.room;
  ActorNr actor = p.actor;
  // Cleared before Depart, which may delete the room and would leave this pointer dangling.
  p.room = nullptr;
  p.actor = 0;
  if (p.phase == Phase::InRoom) p.phase = Phase::Connected;
  if (notifyLeaver) {
    PeerId id = p.id;
    SendTo(std::span<const PeerId>(&id, 1), Channel::Room, MsgLeftRoom{});
  }
  Depart(room, actor);
}

// The room objects pass to the new master before the leaver's objects go.
void RoomServer::Depart(Room& room, ActorNr actor) {
  // The count has to be corrected while the member still exists; after Unseat its away flag is
  // gone.
  if (const Room::Member* m = room.FindMember(actor); m && m->away) held_ -= 1;
  ActorNr newMaster = room.Unseat(actor);
  // Away members still count as members, so a room with nobody connected lives until its last hold
  // ends. After DeleteRoom the reference is dead, so callers must not use the room after Depart.
  if (room.Members().empty()) return DeleteRoom(room);
  if (newMaster != 0) {
    room.PassRoomObjects(actor, newMaster);
    SendRoomMessage(room, 0, MsgMasterChanged{newMaster});
  }
  SendRoomMessage(room, 0, MsgPlayerLeft{actor});
  room.RemoveObjectsOf(actor);
  room.RemoveBufferedOf(actor);
}

// The member keeps its number, objects, ownership and buffered calls; the others hear nothing
// but a master change (the role, with the room objects, passes to the lowest present member,
// so the room's bots and clock go on). Without a token it leaves as before.
void RoomServer::Hold(Peer& p) {
  Room& room = *p.room;
  ActorNr actor = p.actor;
  p.room = nullptr;
  p.actor = 0;
  p.phase = Phase::Connected;
  Room::Member* m = room.FindMember(actor);
  if (!m || m->token.empty()) return Depart(room, actor);
  // Marked away before any master change, so that SendRoom remembers the announcement for this
  // member instead of sending it to peer 0.
  m->away = true;
  m->peer = 0;
  m->awayUntilMs = nowMs_ + kRejoinHoldMs;
  held_ += 1;
  if (room.Master() == actor) {
    // If actor 1 is master and drops while 2 and 3 are present, 2 takes over. With nobody else
    // present the result is 0 and the absent member keeps the role; the rejoin handler settles it
    // when someone returns.
    if (ActorNr next = room.LowestPresentExcept(actor)) ChangeMaster(room, next);
  }
}

// Used when the old master keeps its seat. SetMaster returns the previous master, whose room
// objects must follow the role.
void RoomServer::ChangeMaster(Room& room, ActorNr to) {
  ActorNr from = room.SetMaster(to);
  room.PassRoomObjects(from, to);
  SendRoomMessage(room, 0, MsgMasterChanged{to});
}

// The failure is sent before Drop, since Drop may close the connection. A peer below the abuse
// limit stays Connected and can still join or create a room, but repeated failures add up.
void RoomServer::RefuseRejoin(Peer& p, const std::string& message) {
  MsgRejoinFailed f;
  f.code = ReturnCode::PlaceNotHeld;
  f.message = message;
  PeerId id = p.id;
  SendTo(std::span<const PeerId>(&id, 1), Channel::Control, f);
  Drop(p, DropReason::RejoinRefused);
}

// The token must match the one the room gave this actor (compared in constant time); the
// client says how many room-channel messages it received, and gets the rest after Rejoined.
// A member whose old connection the server still holds (the drop not noticed yet) takes its
// place from that connection, which is closed.
void RoomServer::Handle(Peer& p, MsgRejoin& m) {
  auto named = roomByName_.find(m.roomName);
  Room* room = named == roomByName_.end() ? nullptr : rooms_.at(named->second).get();
  Room::Member* member = room ? room->FindMember(m.actor) : nullptr;
  if (!member || room->gameVersion != p.gameVersion || !SameSessionToken(member->token, m.token))
    return RefuseRejoin(p, "no place is held for that player in that room");
  // With 120 messages sent and 112 received, 8 are missing. A client claiming more than was sent
  // gets the largest value, which fails the next test.
  const uint64_t missed = member->roomSent >= m.received ? member->roomSent - m.received : UINT64_MAX;
  if (missed > member->recent.size()) {
    // A gap that cannot be replayed ends an absent member's hold at once, while a member whose old
    // connection still stands is left seated.
    if (member->away) Depart(*room, m.actor);
    return RefuseRejoin(p, "too much happened in the room meanwhile");
  }
  if (member->away) {
    held_ -= 1;
  } else if (auto old = peers_.find(member->peer); old != peers_.end() && old->first != p.id) {
    // The old connection must lose its link to the room first, or its later disconnect would hold
    // or give up the place that now belongs to the new one.
    old->second.room = nullptr;
    old->second.actor = 0;
    old->second.phase = Phase::Closing;
    transport_.Disconnect(old->first, RefuseReason::None);
  }
  metrics_.CountRejoin();
  member->away = false;
  member->peer = p.id;
  // Each rejoin replaces the token, so the one just used does not work again.
  member->token = NewSessionToken();
  p.room = room;
  p.actor = m.actor;
  p.phase = Phase::InRoom;
  MsgRejoined r;
  r.token = member->token;
  PeerId id = p.id;
  std::span<const PeerId> self(&id, 1);
  SendTo(self, Channel::Room, r);
  // Replays the newest missed messages, oldest first: with 50 remembered and 8 missed it starts at
  // index 42. SendBytes is used directly because SendRoomTo would remember them a second time.
  for (size_t i = member->recent.size() - size_t(missed); i < member->recent.size(); ++i)
    SendBytes(self, Channel::Room, *member->recent[i]);
  const Room::Member* master = room->FindMember(room->Master());
  // Covers a room whose master is away because everybody was: the first to return takes the role.
  // It comes after the replay, so the client hears of the change in order.
  if (!master || master->away) ChangeMaster(*room, m.actor);
}

void RoomServer::DeleteRoom(Room& room) {
  // The name goes first, because erasing from rooms_ destroys the room that supplies it.
  roomByName_.erase(room.Name());
  rooms_.erase(room.Seq());
}

void RoomServer::Handle(Peer& p, MsgLeaveRoom&) { Leave(p, true); }

// Admit lets this through only in the InRoom phase, so p.room is set. The sender hears the change
// as well, since nobody is excepted.
void RoomServer::Handle(Peer& p, MsgSetRoomOpen& m) {
  p.room->isOpen = m.isOpen;
  SendRoomMessage(*p.room, 0, MsgRoomOpenChanged{m.isOpen});
}

void RoomServer::Handle(Peer& p, MsgInstantiate& m) { Instantiate(p, m.body, false); }

// Room objects come from the master only.
void RoomServer::Handle(Peer& p, MsgInstantiateRoomObject& m) {
  if (p.room->Master() != p.actor) return Drop(p, DropReason::NotOwner);
  Instantiate(p, m.body, true);
}

// Checks the whole request before storing or sending, so a dropped one leaves no trace in the
// room.
void RoomServer::Instantiate(Peer& p, const InstantiateBody& body, bool roomObject) {
  Room& room = *p.room;
  const auto& ids = body.viewIds;
  for (size_t i = 0; i < ids.size(); ++i) {
    if (ViewOwnerActor(ids[i]) != p.actor || ids[i] % kViewIdsPerActor == 0) return Drop(p, DropReason::ViewOutOfRange);
    // ViewInUse knows only stored objects, so repeats within the request are searched for
    // separately: in {a, b, a} the third id is found at index 0.
    if (room.ViewInUse(ids[i]) || std::find(ids.begin(), ids.begin() + i, ids[i]) != ids.begin() + i)
      return Drop(p, DropReason::ViewInUse);
  }
  Room::Member* me = room.FindMember(p.actor);
  if (me->viewCount + ids.size() > kMaxViewsPerActor) return Drop(p, DropReason::TooManyViews);
  Room::Object obj;
  obj.owner = p.actor;
  obj.viewIds = ids;
  obj.roomObject = roomObject;
  NetCodec::StampRelay(roomObject ? MsgType::RoomObjectInstantiated : MsgType::Instantiated, p.actor, current_,
                       obj.relay);
  SendRoom(room, p.actor, obj.relay);
  // Stored after sending because the move gives away obj.relay. The stored copy is what Join sends
  // to later arrivals.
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
    SendRoom(room, p.actor, gone.relay);
    room.DestroySceneView(std::move(gone));
    return;
  }
  const Room::Object* obj = room.FindObject(id);
  if (!obj) return Drop(p, DropReason::UnknownView);
  if (obj->owner != p.actor && !isMaster) return Drop(p, DropReason::NotOwner);
  // Invalidates obj, so the ownership test has to come before it.
  room.RemoveObject(id);
  RelayToOthers(p, MsgType::Destroyed, Channel::Room);
}

// Sets why even when it returns true; it means something only on false. Unlike destroying, writing
// to an object is for its owner alone, and the master gets no exception.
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
  // The view has to exist, but the caller need not own it.
  if (IsSceneViewId(id) ? room.SceneViewDestroyed(id) : !room.FindObject(id)) return Drop(p, DropReason::UnknownView);
  CallTarget target = m.body.target;
  if (target == CallTarget::MasterClient) {
    if (room.Master() == p.actor) return;  // ran on the sender at once
    Room::Member* master = room.FindMember(room.Master());
    if (!master) return;
    NetCodec::StampRelay(MsgType::Called, p.actor, current_, scratch_);
    return SendRoomTo(*master, scratch_);
  }
  if (target == CallTarget::AllBuffered || target == CallTarget::OthersBuffered) {
    size_t size = current_.size() + 4;
    Room::Member* me = room.FindMember(p.actor);
    // The limits are tested before anything is sent, so a call that does not fit is neither
    // relayed nor stored. With a limit of 100 calls the 100th is accepted and the 101st dropped.
    if (room.Buffered().size() >= kMaxBufferedCallsPerRoom || room.BufferedBytes() + size > kMaxBufferedBytesPerRoom ||
        me->bufferedCalls >= kMaxBufferedCallsPerActor || me->bufferedBytes + size > kMaxBufferedBytesPerActor)
      return Drop(p, DropReason::BufferFull);
    Room::BufferedCall call;
    call.viewId = id;
    call.sender = p.actor;
    call.fromMaster = room.Master() == p.actor;
    NetCodec::StampRelay(MsgType::Called, p.actor, current_, call.relay);
    SendRoom(room, p.actor, call.relay);
    room.AddBuffered(std::move(call));
    return;
  }
  RelayToOthers(p, MsgType::Called, Channel::Room);
}

void RoomServer::Handle(Peer& p, MsgState& m) {
  DropReason why;
  if (!MayWriteView(*p.room, p.actor, m.body.viewId, why)) return Drop(p, why);
  // State is not remembered, so a returning member gets no old updates, just the next ones.
  RelayToOthers(p, MsgType::StateRelayed, Channel::State);
}

void RoomServer::RelayToOthers(Peer& p, MsgType relayType, Channel channel) {
  NetCodec::StampRelay(relayType, p.actor, current_, scratch_);
  if (channel == Channel::Room) return SendRoom(*p.room, p.actor, scratch_);
  SendBytes(p.room->PeersExcept(p.actor), channel, scratch_);
}

// Shares one copy of the bytes among the records of all recipients, so the caller may reuse its
// buffer. Remembering comes before the away test, which is how absent members collect what they
// miss.
void RoomServer::SendRoom(Room& room, ActorNr except, const std::vector<uint8_t>& bytes) {
  // SendBytes sends nothing for empty bytes, so remembering them would put the record ahead of
  // what the client received.
  if (bytes.empty()) return;
  auto shared = std::make_shared<const std::vector<uint8_t>>(bytes);
  std::vector<PeerId> to;
  to.reserve(room.Members().size());
  for (auto& m : room.MutableMembers()) {
    if (m.actor == except) continue;
    Room::Remember(m, shared);
    if (!m.away) to.push_back(m.peer);
  }
  SendBytes(to, Channel::Room, bytes);
}

template <class M>
void RoomServer::SendRoomMessage(Room& room, ActorNr except, const M& message) {
  std::vector<uint8_t> bytes;
  WireError err = NetCodec::EncodeServer(message, bytes);
  (void)err;  // our own messages are built within their bounds
  SendRoom(room, except, bytes);
}

void RoomServer::SendRoomTo(Room::Member& m, const std::vector<uint8_t>& bytes) {
  if (bytes.empty()) return;
  Room::Remember(m, std::make_shared<const std::vector<uint8_t>>(bytes));
  if (m.away) return;
  PeerId to = m.peer;
  SendBytes(std::span<const PeerId>(&to, 1), Channel::Room, bytes);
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
  // The first byte is the message type, and a message to five peers counts five times.
  metrics_.CountOut(bytes[0], bytes.size(), to.size());
  transport_.Send(to, channel, bytes);
}

ServerGauges RoomServer::Gauges() const {
  ServerGauges g;
  g.peers = peers_.size();
  g.rooms = rooms_.size();
  g.held = held_;
  for (const auto& [seq, room] : rooms_) {
    g.bufferedCalls += room->Buffered().size();
    g.bufferedBytes += room->BufferedBytes();
    g.cachedObjects += room->Objects().size();
  }
  return g;
}

// Returns a borrowed pointer that is valid until the room is deleted, or null for an unknown name.
const Room* RoomServer::FindRoom(const std::string& name) const {
  auto it = roomByName_.find(name);
  return it == roomByName_.end() ? nullptr : rooms_.at(it->second).get();
}

}  // namespace arena::server
