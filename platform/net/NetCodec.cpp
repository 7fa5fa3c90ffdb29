/*
 * Turns received bytes into one typed message and builds the relayed form of client messages. Both
 * decode entry points share one path: check the size, take the first byte as the type, then let
 * the matching message's Serialize read the rest. The direction is enforced by the variant passed
 * in, since a type byte that belongs to none of its alternatives is refused. Nothing here keeps
 * state between calls.
 */
#include "platform/net/NetCodec.h"

#include <utility>

namespace arena::net {

namespace {

template <class Variant, size_t I = 0>
WireError DecodeAlternative(uint8_t type, NetReadStream& s, Variant& out) {
  if constexpr (I == std::variant_size_v<Variant>) {
    (void)type;
    (void)s;
    (void)out;
    return WireError::UnknownType;
  } else {
    using M = std::variant_alternative_t<I, Variant>;
    if (type != uint8_t(M::kType)) return DecodeAlternative<Variant, I + 1>(type, s, out);
    // Starts from a fresh message, so no field of an earlier decode survives. A later failure
    // leaves it partly filled: use `out` only after Ok.
    M& m = out.template emplace<I>();
    if (!Serialize(s, m)) return s.Error();
    if (s.Remaining() != 0) return WireError::TrailingBytes;
    return WireError::Ok;
  }
}

template <class Variant>
WireError DecodeAny(std::span<const uint8_t> bytes, Variant& out, size_t maxBytes) {
  // Must come first: subspan(1) and bytes[0] below need at least one byte.
  if (bytes.empty()) return WireError::Empty;
  if (bytes.size() > maxBytes) return WireError::TooLarge;
  NetReadStream s(bytes.subspan(1));
  return DecodeAlternative<Variant>(bytes[0], s, out);
}

}  // namespace

WireError NetCodec::DecodeClient(std::span<const uint8_t> bytes, ClientMessage& out) {
  return DecodeAny(bytes, out, kMaxClientMessageBytes);
}

WireError NetCodec::DecodeServer(std::span<const uint8_t> bytes, ServerMessage& out) {
  return DecodeAny(bytes, out, kMaxServerMessageBytes);
}

// `clientBytes` must hold at least the type byte and must not point into `out`, which is cleared
// first. The body can be copied unparsed because client and relayed messages share the same
// SerializeBody.
void NetCodec::StampRelay(MsgType relayType, ActorNr sender, std::span<const uint8_t> clientBytes,
                          std::vector<uint8_t>& out) {
  out.clear();
  // One type byte is replaced by another and four sender bytes are added: 20 bytes in, 24 out.
  out.reserve(clientBytes.size() + 4);
  out.push_back(uint8_t(relayType));
  NetWriteStream s(out);
  s.I32(sender, 1, int32_t(kMaxActorNumber));
  out.insert(out.end(), clientBytes.begin() + 1, clientBytes.end());
}

const char* WireErrorName(WireError e) {
  switch (e) {
    case WireError::Ok: return "ok";
    case WireError::Empty: return "empty";
    case WireError::UnknownType: return "unknown-type";
    case WireError::Truncated: return "truncated";
    case WireError::OutOfRange: return "out-of-range";
    case WireError::StringTooLong: return "string-too-long";
    case WireError::TooManyItems: return "too-many-items";
    case WireError::BadTag: return "bad-tag";
    case WireError::NotFinite: return "not-finite";
    case WireError::DuplicateKey: return "duplicate-key";
    case WireError::TrailingBytes: return "trailing-bytes";
    case WireError::TooLarge: return "too-large";
    case WireError::Count: break;
  }
  return "?";
}

// Takes the raw byte, so it may be no known type; the result is then null, unlike the "?" of
// WireErrorName.
const char* MsgTypeName(uint8_t type) {
  switch (MsgType(type)) {
    case MsgType::Hello: return "Hello";
    case MsgType::JoinLobby: return "JoinLobby";
    case MsgType::JoinRandom: return "JoinRandom";
    case MsgType::CreateRoom: return "CreateRoom";
    case MsgType::LeaveRoom: return "LeaveRoom";
    case MsgType::SetRoomOpen: return "SetRoomOpen";
    case MsgType::Instantiate: return "Instantiate";
    case MsgType::Destroy: return "Destroy";
    case MsgType::Call: return "Call";
    case MsgType::State: return "State";
    case MsgType::InstantiateRoomObject: return "InstantiateRoomObject";
    case MsgType::Rejoin: return "Rejoin";
    case MsgType::Welcome: return "Welcome";
    case MsgType::Refused: return "Refused";
    case MsgType::LobbyJoined: return "LobbyJoined";
    case MsgType::JoinRandomFailed: return "JoinRandomFailed";
    case MsgType::CreateRoomFailed: return "CreateRoomFailed";
    case MsgType::RoomJoined: return "RoomJoined";
    case MsgType::PlayerJoined: return "PlayerJoined";
    case MsgType::PlayerLeft: return "PlayerLeft";
    case MsgType::MasterChanged: return "MasterChanged";
    case MsgType::RoomOpenChanged: return "RoomOpenChanged";
    case MsgType::LeftRoom: return "LeftRoom";
    case MsgType::Instantiated: return "Instantiated";
    case MsgType::Destroyed: return "Destroyed";
    case MsgType::Called: return "Called";
    case MsgType::StateRelayed: return "StateRelayed";
    case MsgType::RoomObjectInstantiated: return "RoomObjectInstantiated";
    case MsgType::Rejoined: return "Rejoined";
    case MsgType::RejoinFailed: return "RejoinFailed";
  }
  return nullptr;
}

}  // namespace arena::net
