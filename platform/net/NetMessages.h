#pragma once
// The wire schema: every message of the protocol, its type byte and one Serialize function
// per message that both reads and writes (NetReadStream / NetWriteStream). Each field's
// bound is declared here, next to the field, and checked on every read and write.
//
// A message on the wire is [type u8][fields...]; integers are little-endian, strings and
// blobs are [length u16][bytes], lists are [count u8][items]. No bytes may follow the last
// field. Relayed messages (Instantiated, Destroyed, Called, StateRelayed) are the client's
// message body with the sender's actor number in front, stamped by the server.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/net/NetLimits.h"
#include "platform/net/NetTypes.h"
#include "platform/net/NetValue.h"
#include "platform/net/WireError.h"

namespace arena::net {

enum class MsgType : uint8_t {
  // client -> server
  Hello = 1,
  JoinLobby = 2,
  JoinRandom = 3,
  CreateRoom = 4,
  LeaveRoom = 5,
  SetRoomOpen = 6,
  Instantiate = 7,
  Destroy = 8,
  Call = 9,
  State = 10,
  InstantiateRoomObject = 11,
  Rejoin = 12,
  // server -> client
  Welcome = 64,
  Refused = 65,
  LobbyJoined = 66,
  JoinRandomFailed = 67,
  CreateRoomFailed = 68,
  RoomJoined = 69,
  PlayerJoined = 70,
  PlayerLeft = 71,
  MasterChanged = 72,
  RoomOpenChanged = 73,
  LeftRoom = 74,
  Instantiated = 75,
  Destroyed = 76,
  Called = 77,
  StateRelayed = 78,
  RoomObjectInstantiated = 79,
  Rejoined = 80,
  RejoinFailed = 81,
};
const char* MsgTypeName(uint8_t type);

inline constexpr int32_t kMaxViewId = int32_t(kMaxActorNumber * kViewIdsPerActor + (kViewIdsPerActor - 1));

// Return codes of failed room operations.
enum class ReturnCode : int16_t {
  Ok = 0,
  InvalidOperation = -2,
  ServerFull = 32762,
  GameClosed = 32764,
  GameFull = 32765,
  GameIdAlreadyExists = 32766,
  NoMatchFound = 32760,
  PlaceNotHeld = 32758,  // a rejoin with no place held for it
};

// ---- shared field groups -------------------------------------------------------------

template <class S>
bool SerializeValue(S& s, NetValue& v) {
  uint8_t tag = 0;
  if constexpr (!S::kReading) tag = uint8_t(v.index());
  if (!s.U8(tag)) return false;
  if (tag >= kValueTagCount) return s.Fail(WireError::BadTag);
  switch (ValueTag(tag)) {
    case ValueTag::Int: {
      if constexpr (S::kReading) v = int32_t(0);
      return s.I32(std::get<int32_t>(v), INT32_MIN, INT32_MAX);
    }
    case ValueTag::Float: {
      if constexpr (S::kReading) v = 0.0f;
      return s.F32(std::get<float>(v));
    }
    case ValueTag::Bool: {
      if constexpr (S::kReading) v = false;
      return s.Bool(std::get<bool>(v));
    }
    case ValueTag::String: {
      if constexpr (S::kReading) v = std::string();
      return s.String(std::get<std::string>(v), kMaxStringValueBytes);
    }
    case ValueTag::Vec3: {
      if constexpr (S::kReading) v = Vec3{};
      auto& a = std::get<Vec3>(v);
      return s.F32(a.x) && s.F32(a.y) && s.F32(a.z);
    }
    case ValueTag::Quat: {
      if constexpr (S::kReading) v = Quat{};
      auto& a = std::get<Quat>(v);
      return s.F32(a.x) && s.F32(a.y) && s.F32(a.z) && s.F32(a.w);
    }
  }
  return s.Fail(WireError::BadTag);
}

// An argument list: at most kMaxCallArgs values and kMaxCallArgBytes encoded bytes.
template <class S>
bool SerializeArgs(S& s, NetArgs& args) {
  size_t n = args.size();
  if (!s.Count(n, kMaxCallArgs)) return false;
  if constexpr (S::kReading) args.resize(n);
  size_t start = s.Position();
  for (auto& a : args) {
    if (!SerializeValue(s, a)) return false;
  }
  if (s.Position() - start > kMaxCallArgBytes) return s.Fail(WireError::TooLarge);
  return true;
}

template <class S>
bool SerializeProperties(S& s, NetProperties& props) {
  size_t n = props.size();
  if (!s.Count(n, kMaxRoomProperties)) return false;
  if constexpr (S::kReading) props.resize(n);
  for (size_t i = 0; i < n; ++i) {
    if (!s.String(props[i].first, kMaxPropertyKeyBytes) || !SerializeValue(s, props[i].second)) return false;
    if (props[i].first.empty()) return s.Fail(WireError::OutOfRange);
    for (size_t j = 0; j < i; ++j) {
      if (props[j].first == props[i].first) return s.Fail(WireError::DuplicateKey);
    }
  }
  return true;
}

template <class S>
bool SerializeKeys(S& s, std::vector<std::string>& keys) {
  size_t n = keys.size();
  if (!s.Count(n, kMaxLobbyKeys)) return false;
  if constexpr (S::kReading) keys.resize(n);
  for (auto& k : keys) {
    if (!s.String(k, kMaxPropertyKeyBytes)) return false;
  }
  return true;
}

template <class S>
bool SerializeActor(S& s, ActorNr& a) {
  return s.I32(a, 1, int32_t(kMaxActorNumber));
}
template <class S>
bool SerializeViewId(S& s, ViewId& v) {
  return s.I32(v, 1, kMaxViewId);
}
// A session token: kSessionTokenBytes bytes, or none (`optional`: a room without rejoin).
template <class S>
bool SerializeToken(S& s, std::vector<uint8_t>& t, bool optional) {
  if (!s.Blob(t, kSessionTokenBytes)) return false;
  if (t.size() != kSessionTokenBytes && !(optional && t.empty())) return s.Fail(WireError::OutOfRange);
  return true;
}
template <class S>
bool SerializeCode(S& s, ReturnCode& c) {
  int16_t v = int16_t(c);
  if (!s.I16(v)) return false;
  c = ReturnCode(v);
  return true;
}

// ---- client -> server ----------------------------------------------------------------

struct MsgHello {
  static constexpr MsgType kType = MsgType::Hello;
  uint16_t protocolVersion = kProtocolVersion;
  std::string gameVersion;  // rooms only match clients of the same game version
  std::string nickname;
};
template <class S>
bool Serialize(S& s, MsgHello& m) {
  return s.U16(m.protocolVersion) && s.String(m.gameVersion, kMaxGameVersionBytes) &&
         s.String(m.nickname, kMaxNicknameBytes);
}

struct MsgJoinLobby {
  static constexpr MsgType kType = MsgType::JoinLobby;
};
template <class S>
bool Serialize(S&, MsgJoinLobby&) {
  return true;
}

struct MsgJoinRandom {
  static constexpr MsgType kType = MsgType::JoinRandom;
  NetProperties expected;          // each must equal a lobby-listed property of the room
  uint8_t expectedMaxPlayers = 0;  // 0 = any size
};
template <class S>
bool Serialize(S& s, MsgJoinRandom& m) {
  return SerializeProperties(s, m.expected) && s.U8(m.expectedMaxPlayers, 0, uint8_t(kMaxPlayersPerRoom));
}

struct MsgCreateRoom {
  static constexpr MsgType kType = MsgType::CreateRoom;
  std::string name;        // empty = the server chooses a unique name
  uint8_t maxPlayers = 0;  // 0 = kMaxPlayersPerRoom
  bool isOpen = true;
  bool isVisible = true;  // invisible rooms are never chosen by join-random
  NetProperties props;
  std::vector<std::string> lobbyKeys;  // the property names join-random may match
};
template <class S>
bool Serialize(S& s, MsgCreateRoom& m) {
  return s.String(m.name, kMaxRoomNameBytes) && s.U8(m.maxPlayers, 0, uint8_t(kMaxPlayersPerRoom)) &&
         s.Bool(m.isOpen) && s.Bool(m.isVisible) && SerializeProperties(s, m.props) && SerializeKeys(s, m.lobbyKeys);
}

struct MsgLeaveRoom {
  static constexpr MsgType kType = MsgType::LeaveRoom;
};
template <class S>
bool Serialize(S&, MsgLeaveRoom&) {
  return true;
}

struct MsgSetRoomOpen {
  static constexpr MsgType kType = MsgType::SetRoomOpen;
  bool isOpen = true;
};
template <class S>
bool Serialize(S& s, MsgSetRoomOpen& m) {
  return s.Bool(m.isOpen);
}

struct InstantiateBody {
  std::vector<ViewId> viewIds;  // 1..kMaxViewIdsPerObject ids of the sender's range; [0] names the object
  std::string templateName;     // non-empty
  Vec3 position;                // finite
  Quat rotation;                // finite
  uint8_t group = 0;
  NetArgs data;
};
template <class S>
bool SerializeBody(S& s, InstantiateBody& b) {
  size_t n = b.viewIds.size();
  if (!s.Count(n, kMaxViewIdsPerObject)) return false;
  if (n == 0) return s.Fail(WireError::OutOfRange);
  if constexpr (S::kReading) b.viewIds.resize(n);
  for (auto& v : b.viewIds) {
    if (!SerializeViewId(s, v)) return false;
  }
  if (!s.String(b.templateName, kMaxTemplateNameBytes)) return false;
  if (b.templateName.empty()) return s.Fail(WireError::OutOfRange);
  return s.F32(b.position.x, true) && s.F32(b.position.y, true) && s.F32(b.position.z, true) &&
         s.F32(b.rotation.x, true) && s.F32(b.rotation.y, true) && s.F32(b.rotation.z, true) &&
         s.F32(b.rotation.w, true) && s.U8(b.group) && SerializeArgs(s, b.data);
}

struct DestroyBody {
  ViewId viewId = 0;  // any view of the object
};
template <class S>
bool SerializeBody(S& s, DestroyBody& b) {
  return SerializeViewId(s, b.viewId);
}

struct CallBody {
  ViewId viewId = 0;
  std::string method;  // non-empty
  CallTarget target = CallTarget::All;
  NetArgs args;
};
template <class S>
bool SerializeBody(S& s, CallBody& b) {
  uint8_t t = uint8_t(b.target);
  if (!SerializeViewId(s, b.viewId) || !s.String(b.method, kMaxMethodNameBytes)) return false;
  if (b.method.empty()) return s.Fail(WireError::OutOfRange);
  if (!s.U8(t, 0, kCallTargetCount - 1)) return false;
  b.target = CallTarget(t);
  return SerializeArgs(s, b.args);
}

struct StateBody {
  ViewId viewId = 0;
  std::vector<uint8_t> payload;  // a value list written by the view's observed components
};
template <class S>
bool SerializeBody(S& s, StateBody& b) {
  return SerializeViewId(s, b.viewId) && s.Blob(b.payload, kMaxStatePayloadBytes);
}

template <MsgType T, class Body>
struct ClientBodyMsg {
  static constexpr MsgType kType = T;
  Body body;
};
template <class S, MsgType T, class Body>
bool Serialize(S& s, ClientBodyMsg<T, Body>& m) {
  return SerializeBody(s, m.body);
}

using MsgInstantiate = ClientBodyMsg<MsgType::Instantiate, InstantiateBody>;
// A room object: instantiated by the master, owned by whoever is master (it passes to the
// next master when the master leaves or drops, instead of going with it).
using MsgInstantiateRoomObject = ClientBodyMsg<MsgType::InstantiateRoomObject, InstantiateBody>;
using MsgDestroy = ClientBodyMsg<MsgType::Destroy, DestroyBody>;
using MsgCall = ClientBodyMsg<MsgType::Call, CallBody>;
using MsgState = ClientBodyMsg<MsgType::State, StateBody>;

// Back into the room after a drop: the room, the actor number and the token it was given, and
// how many room-channel messages (after RoomJoined or the last Rejoined) this client received.
struct MsgRejoin {
  static constexpr MsgType kType = MsgType::Rejoin;
  std::string roomName;
  ActorNr actor = 0;
  std::vector<uint8_t> token;
  uint32_t received = 0;
};
template <class S>
bool Serialize(S& s, MsgRejoin& m) {
  return s.String(m.roomName, kMaxRoomNameBytes) && SerializeActor(s, m.actor) && SerializeToken(s, m.token, false) &&
         s.U32(m.received);
}

using ClientMessage = std::variant<MsgHello, MsgJoinLobby, MsgJoinRandom, MsgCreateRoom, MsgLeaveRoom, MsgSetRoomOpen,
                                   MsgInstantiate, MsgDestroy, MsgCall, MsgState, MsgInstantiateRoomObject, MsgRejoin>;

// ---- server -> client ----------------------------------------------------------------

struct MsgWelcome {
  static constexpr MsgType kType = MsgType::Welcome;
  uint16_t protocolVersion = kProtocolVersion;
  std::string region;
};
template <class S>
bool Serialize(S& s, MsgWelcome& m) {
  return s.U16(m.protocolVersion) && s.String(m.region, kMaxRoomNameBytes);
}

struct MsgRefused {
  static constexpr MsgType kType = MsgType::Refused;
  RefuseReason reason = RefuseReason::None;
  std::string message;
};
template <class S>
bool Serialize(S& s, MsgRefused& m) {
  uint8_t r = uint8_t(m.reason);
  if (!s.U8(r)) return false;
  m.reason = RefuseReason(r);
  return s.String(m.message, kMaxReasonBytes);
}

struct MsgLobbyJoined {
  static constexpr MsgType kType = MsgType::LobbyJoined;
};
template <class S>
bool Serialize(S&, MsgLobbyJoined&) {
  return true;
}

template <MsgType T>
struct FailureMsg {
  static constexpr MsgType kType = T;
  ReturnCode code = ReturnCode::Ok;
  std::string message;
};
template <class S, MsgType T>
bool Serialize(S& s, FailureMsg<T>& m) {
  return SerializeCode(s, m.code) && s.String(m.message, kMaxReasonBytes);
}
using MsgJoinRandomFailed = FailureMsg<MsgType::JoinRandomFailed>;
using MsgCreateRoomFailed = FailureMsg<MsgType::CreateRoomFailed>;

struct PlayerEntry {
  ActorNr actor = 0;
  std::string nickname;
  bool operator==(const PlayerEntry&) const = default;
};
template <class S>
bool SerializePlayer(S& s, PlayerEntry& p) {
  return SerializeActor(s, p.actor) && s.String(p.nickname, kMaxNicknameBytes);
}

struct MsgRoomJoined {
  static constexpr MsgType kType = MsgType::RoomJoined;
  std::string roomName;
  ActorNr actor = 0;  // the receiver's own number
  ActorNr master = 0;
  uint8_t maxPlayers = 0;
  bool isOpen = true;
  NetProperties props;
  std::vector<std::string> lobbyKeys;
  std::vector<PlayerEntry> players;  // everyone in the room, the receiver included, by number
  std::vector<uint8_t> token;        // the session token for a rejoin after a drop (empty: none)
};
template <class S>
bool Serialize(S& s, MsgRoomJoined& m) {
  if (!s.String(m.roomName, kMaxRoomNameBytes) || !SerializeActor(s, m.actor) || !SerializeActor(s, m.master) ||
      !s.U8(m.maxPlayers, 1, uint8_t(kMaxPlayersPerRoom)) || !s.Bool(m.isOpen) || !SerializeProperties(s, m.props) ||
      !SerializeKeys(s, m.lobbyKeys))
    return false;
  size_t n = m.players.size();
  if (!s.Count(n, kMaxPlayersPerRoom)) return false;
  if constexpr (S::kReading) m.players.resize(n);
  for (auto& p : m.players) {
    if (!SerializePlayer(s, p)) return false;
  }
  return SerializeToken(s, m.token, true);
}

struct MsgPlayerJoined {
  static constexpr MsgType kType = MsgType::PlayerJoined;
  PlayerEntry player;
};
template <class S>
bool Serialize(S& s, MsgPlayerJoined& m) {
  return SerializePlayer(s, m.player);
}

template <MsgType T>
struct ActorMsg {
  static constexpr MsgType kType = T;
  ActorNr actor = 0;
};
template <class S, MsgType T>
bool Serialize(S& s, ActorMsg<T>& m) {
  return SerializeActor(s, m.actor);
}
using MsgPlayerLeft = ActorMsg<MsgType::PlayerLeft>;
using MsgMasterChanged = ActorMsg<MsgType::MasterChanged>;

struct MsgRoomOpenChanged {
  static constexpr MsgType kType = MsgType::RoomOpenChanged;
  bool isOpen = true;
};
template <class S>
bool Serialize(S& s, MsgRoomOpenChanged& m) {
  return s.Bool(m.isOpen);
}

struct MsgLeftRoom {
  static constexpr MsgType kType = MsgType::LeftRoom;
};
template <class S>
bool Serialize(S&, MsgLeftRoom&) {
  return true;
}

template <MsgType T, class Body>
struct RelayedMsg {
  static constexpr MsgType kType = T;
  ActorNr sender = 0;  // stamped by the server: the true sender
  Body body;
};
template <class S, MsgType T, class Body>
bool Serialize(S& s, RelayedMsg<T, Body>& m) {
  return SerializeActor(s, m.sender) && SerializeBody(s, m.body);
}

using MsgInstantiated = RelayedMsg<MsgType::Instantiated, InstantiateBody>;
using MsgDestroyed = RelayedMsg<MsgType::Destroyed, DestroyBody>;
using MsgCalled = RelayedMsg<MsgType::Called, CallBody>;
using MsgStateRelayed = RelayedMsg<MsgType::StateRelayed, StateBody>;
// The sender is the room object's owner: the master when it was created, or (replayed to a
// late joiner) the master it has passed to since.
using MsgRoomObjectInstantiated = RelayedMsg<MsgType::RoomObjectInstantiated, InstantiateBody>;

// Back in the room: the next session token; the room-channel messages this client missed
// follow, in order, as they were sent.
struct MsgRejoined {
  static constexpr MsgType kType = MsgType::Rejoined;
  std::vector<uint8_t> token;
};
template <class S>
bool Serialize(S& s, MsgRejoined& m) {
  return SerializeToken(s, m.token, false);
}
// No place is held for that actor (it is gone, the token is wrong, or too much was missed).
using MsgRejoinFailed = FailureMsg<MsgType::RejoinFailed>;

using ServerMessage = std::variant<MsgWelcome, MsgRefused, MsgLobbyJoined, MsgJoinRandomFailed, MsgCreateRoomFailed,
                                   MsgRoomJoined, MsgPlayerJoined, MsgPlayerLeft, MsgMasterChanged, MsgRoomOpenChanged,
                                   MsgLeftRoom, MsgInstantiated, MsgDestroyed, MsgCalled, MsgStateRelayed,
                                   MsgRoomObjectInstantiated, MsgRejoined, MsgRejoinFailed>;

}  // namespace arena::net
