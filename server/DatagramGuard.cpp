/*
 * Walks the commands of one raw datagram in the order ENet would and returns a verdict on the
 * whole of it. It reads the peer's channel state but never changes it, keeping its own running
 * copy of the delivered numbers, so a datagram can be judged before ENet acts on it. A flagged
 * command ends the walk at once, while a CONNECT is noted and the walk goes on.
 */
#include "server/DatagramGuard.h"

#include <enet/enet.h>

#include <cstring>

namespace arena::server {

namespace {
uint16_t BigEndian16(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }
uint32_t BigEndian32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}
// How far `seq` is ahead of `base` (0 when it is not ahead: equal, or behind after wrapping).
uint16_t Ahead(uint16_t seq, uint16_t base) {
  // The subtraction wraps at 16 bits: seq 2 against base 65534 gives 4 ahead. A difference of
  // 0x8000 or more counts as behind.
  uint16_t d = uint16_t(seq - base);
  return d < 0x8000 ? d : 0;
}
}  // namespace

DatagramGuard::Result DatagramGuard::Inspect(const ENetHost* host, const uint8_t* data, size_t length,
                                             uint32_t fromHost, uint16_t fromPort) {
  Result r;
  if (length < 2) return r;
  const uint16_t header = BigEndian16(data);
  const uint16_t peerId = header & ~uint16_t(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK);
  // The header is two bytes, or four with the sent time; the checksum, when the host uses one,
  // comes after it.
  size_t pos = (header & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) ? 4 : 2;
  if (host && host->checksum) pos += sizeof(enet_uint32);
  // The sender's channels, when the datagram names a connected peer at its address.
  const ENetPeer* peer = nullptr;
  if (host && peerId < host->peerCount) {
    const ENetPeer* p = &host->peers[peerId];
    // Address and port must match as well as the id, so a datagram that only carries some peer's
    // number is neither measured against that peer's channels nor charged to it.
    if ((p->state == ENET_PEER_STATE_CONNECTED || p->state == ENET_PEER_STATE_DISCONNECT_LATER) &&
        p->address.host == fromHost && p->address.port == fromPort && p->channels)
      peer = p;
  }
  // What each channel will have delivered once the reliable commands before this point are in.
  uint16_t delivered[8] = {};
  const size_t channels = peer ? (peer->channelCount < 8 ? peer->channelCount : 8) : 0;
  for (size_t c = 0; c < channels; ++c) delivered[c] = peer->channels[c].incomingReliableSequenceNumber;
  auto flag = [&](Verdict v) {
    r.verdict = v;
    r.peerIndex = peer ? int(peerId) : -1;
    return r;
  };

  while (pos < length) {
    // Malformed or cut-off input ends the walk with the verdict reached so far, which may already
    // be Connect. Since pos is below length here, the subtraction cannot wrap.
    if (length - pos < sizeof(ENetProtocolCommandHeader)) return r;
    const uint8_t number = data[pos] & ENET_PROTOCOL_COMMAND_MASK;
    if (number >= ENET_PROTOCOL_COMMAND_COUNT) return r;
    const size_t size = enet_protocol_command_size(number);
    if (size == 0 || length - pos < size) return r;
    const uint8_t channel = data[pos + 1];
    const uint16_t reliableSeq = BigEndian16(data + pos + 2);
    size_t payload = 0;
    switch (number) {
      case ENET_PROTOCOL_COMMAND_CONNECT:
        // The maximum peer id marks a sender that has no slot yet. The first CONNECT is the one
        // kept, and a later flagged command still replaces the verdict.
        if (peerId == ENET_PROTOCOL_MAXIMUM_PEER_ID && r.verdict == Verdict::Pass) {
          r.verdict = Verdict::Connect;
          // ENet puts the connect id on the wire in host order (and compares it so); the data
          // is in network order.
          std::memcpy(&r.connectId, data + pos + offsetof(ENetProtocolConnect, connectID), sizeof r.connectId);
          r.connectData = BigEndian32(data + pos + offsetof(ENetProtocolConnect, data));
        }
        break;
      case ENET_PROTOCOL_COMMAND_SEND_RELIABLE:
        payload = BigEndian16(data + pos + offsetof(ENetProtocolSendReliable, dataLength));
        if (payload == 0) return flag(Verdict::EmptySend);
        if (channel < channels) {
          uint16_t ahead = Ahead(reliableSeq, delivered[channel]);
          if (ahead > kMaxReliableAhead) return flag(Verdict::SequenceAhead);
          // Only the next number in line moves the mark. From 10, command 11 moves it to 11, while
          // 13 would leave it at 10; from 10, 266 passes and 267 is flagged.
          if (ahead == 1) delivered[channel] = reliableSeq;
        }
        break;
      case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE:
        payload = BigEndian16(data + pos + offsetof(ENetProtocolSendUnreliable, dataLength));
        if (payload == 0) return flag(Verdict::EmptySend);
        // An unreliable command carries the number of the reliable one it follows, so ahead of the
        // mark means that one has not arrived.
        if (channel < channels && Ahead(reliableSeq, delivered[channel]) != 0) return flag(Verdict::SequenceAhead);
        break;
      case ENET_PROTOCOL_COMMAND_SEND_UNSEQUENCED:
        payload = BigEndian16(data + pos + offsetof(ENetProtocolSendUnsequenced, dataLength));
        if (payload == 0) return flag(Verdict::EmptySend);
        break;
      case ENET_PROTOCOL_COMMAND_SEND_FRAGMENT:
      case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE_FRAGMENT:
        payload = BigEndian16(data + pos + offsetof(ENetProtocolSendFragment, dataLength));
        break;
      default: break;
    }
    pos += size;
    if (length - pos < payload) return r;
    pos += payload;
  }
  return r;
}

}  // namespace arena::server
