#pragma once
// The one codec of the protocol, used by the client, the server, the tests and the fuzzers.
// Decoding checks every declared bound (NetMessages.h), rejects messages of the other
// direction and any trailing byte; encoding refuses to produce what decoding would reject.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/net/NetMessages.h"
#include "platform/net/NetReadStream.h"
#include "platform/net/NetWriteStream.h"

namespace arena::net {

class NetCodec {
 public:
  // Appends the message to `out` (cleared first). Fails without touching the wire if a bound
  // is violated or the result exceeds `maxBytes`.
  template <class M>
  static WireError Encode(const M& message, std::vector<uint8_t>& out, size_t maxBytes) {
    out.clear();
    out.push_back(uint8_t(M::kType));
    NetWriteStream s(out);
    if (!Serialize(s, const_cast<M&>(message))) return s.Error();  // writing leaves it unchanged
    if (out.size() > maxBytes) return WireError::TooLarge;
    return WireError::Ok;
  }
  template <class M>
  static WireError EncodeClient(const M& message, std::vector<uint8_t>& out) {
    return Encode(message, out, kMaxClientMessageBytes);
  }
  template <class M>
  static WireError EncodeServer(const M& message, std::vector<uint8_t>& out) {
    return Encode(message, out, kMaxServerMessageBytes);
  }

  static WireError DecodeClient(std::span<const uint8_t> bytes, ClientMessage& out);
  static WireError DecodeServer(std::span<const uint8_t> bytes, ServerMessage& out);

  // Builds the relayed form of a decoded, valid client message: [relayType][sender][body],
  // where body is the client's bytes after its type byte (they are re-sent unchanged).
  static void StampRelay(MsgType relayType, ActorNr sender, std::span<const uint8_t> clientBytes,
                         std::vector<uint8_t>& out);
};

}  // namespace arena::net
