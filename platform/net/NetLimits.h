#pragma once
// Every bound of the wire protocol, in one place. The codec checks each of them on read
// and on write; the server adds the per-room and per-peer limits below.
#include <cstddef>
#include <cstdint>

namespace arena::net {

// Bumped whenever the wire format or the meaning of a message changes; a client of another
// version is refused. 2: Destroy of a scene view by the master, remembered for late joiners.
// 3: the session token in RoomJoined, Rejoin after a drop, room objects that pass from master
// to master.
inline constexpr uint16_t kProtocolVersion = 3;
// The loopback port the game and arena-server use unless told otherwise.
inline constexpr uint16_t kDefaultPort = 47800;

// ENet channels: 0 control (reliable), 1 room traffic (reliable, one order per room),
// 2 state streams (unreliable, sequenced).
inline constexpr uint8_t kChannelCount = 3;

// Sizes of one message. A client message always fits one datagram (no fragments).
inline constexpr size_t kMaxClientMessageBytes = 1100;
inline constexpr size_t kMaxServerMessageBytes = 16384;

// Strings (bytes, not characters).
inline constexpr size_t kMaxNicknameBytes = 32;
inline constexpr size_t kMaxGameVersionBytes = 32;
inline constexpr size_t kMaxRoomNameBytes = 64;
inline constexpr size_t kMaxTemplateNameBytes = 64;
inline constexpr size_t kMaxMethodNameBytes = 48;
inline constexpr size_t kMaxPropertyKeyBytes = 64;  // the game's matchmaking key is ~45 bytes
inline constexpr size_t kMaxStringValueBytes = 256;
inline constexpr size_t kMaxReasonBytes = 128;

// Counts.
inline constexpr size_t kMaxCallArgs = 16;
inline constexpr size_t kMaxCallArgBytes = 768;  // encoded size of one argument list
inline constexpr size_t kMaxRoomProperties = 8;
inline constexpr size_t kMaxLobbyKeys = 8;
inline constexpr size_t kMaxViewIdsPerObject = 8;
inline constexpr size_t kMaxStatePayloadBytes = 512;
inline constexpr size_t kMaxPlayersPerRoom = 32;  // also the value of "max players 0"

// View ids: actor A owns A*1000+1 .. A*1000+999; ids 1..999 are scene views (the master's).
inline constexpr uint32_t kViewIdsPerActor = 1000;
inline constexpr uint32_t kMaxActorNumber = 2'000'000;  // keeps every view id below 2^31
inline constexpr size_t kMaxViewsPerActor = 64;

// Per room, on the server.
inline constexpr size_t kMaxBufferedCallsPerRoom = 512;
inline constexpr size_t kMaxBufferedBytesPerRoom = 128 * 1024;
// Each actor's share of its room's buffered calls (a quarter of the room's bound): one client
// alone can no longer fill the room's buffer.
inline constexpr size_t kMaxBufferedCallsPerActor = kMaxBufferedCallsPerRoom / 4;
inline constexpr size_t kMaxBufferedBytesPerActor = kMaxBufferedBytesPerRoom / 4;

// Rejoin after a drop: the room keeps a dropped member's place (actor number, objects,
// ownership) this long against the session token it was given when it joined (random, this
// many bytes). The room keeps the last room-channel messages it sent to each member (at most
// this many and this many bytes) so a member that comes back gets what it missed.
inline constexpr uint64_t kRejoinHoldMs = 20000;
inline constexpr size_t kSessionTokenBytes = 16;
inline constexpr size_t kMaxMissedRoomMessages = 1024;
inline constexpr size_t kMaxMissedRoomBytes = 256 * 1024;

// Per peer token bucket: messages and bytes per second, with their burst sizes.
inline constexpr double kBucketMessagesPerSecond = 200.0;
inline constexpr double kBucketMessageBurst = 400.0;
inline constexpr double kBucketBytesPerSecond = 96.0 * 1024;
inline constexpr double kBucketByteBurst = 192.0 * 1024;
// Abuse score: +1 per dropped message, decays by this much per second; a peer whose score
// passes the limit is disconnected (only that peer).
inline constexpr double kAbuseDecayPerSecond = 8.0;
inline constexpr double kAbuseDisconnectScore = 64.0;

// Connections per source address, unless the host says otherwise.
inline constexpr size_t kDefaultPeersPerAddress = 32;

}  // namespace arena::net
