#pragma once
// Why the server dropped a client message (or a datagram, or a connection). Each is counted.
#include <cstdint>

namespace arena::server {

enum class DropReason : uint8_t {
  Malformed = 0,         // failed the schema (see the per-WireError counts)
  WrongPhase,            // a message that makes no sense before hello / outside a room
  NotInRoom,             // room traffic after leaving (a harmless race)
  RateLimited,           // over the token bucket
  Oversized,             // over kMaxClientMessageBytes
  ViewOutOfRange,        // a view id outside the sender's range
  ViewInUse,             // a view id already taken
  TooManyViews,          // over kMaxViewsPerActor
  UnknownView,           // a view that no longer exists (a harmless race)
  NotOwner,              // a stream write or destroy by someone who may not
  BufferFull,            // the room's buffered calls are at their bound
  FragmentCommand,       // a datagram with fragment commands (dropped before ENet sees it)
  TooManyFromAddress,    // a connection over the per-address cap (refused with that reason)
  EmptySend,             // a datagram with a send command that carries no data
  SequenceAhead,         // a datagram with a command far ahead of its channel's sequence
  ConnectWithoutCookie,  // a CONNECT without the cookie of the connect challenge
  BadChallenge,          // a challenge datagram of the wrong size or kind
  HalfOpenTimeout,       // a connection not completed in time (its slot freed)
  ServerFull,            // a CONNECT with every slot taken (refused with that reason)
  SendQueueFull,         // a peer that took no data for so long its send queue hit its bound
  RejoinRefused,         // a rejoin with no place held for it (gone, wrong token, too much missed)
  Count
};

const char* DropReasonName(DropReason r);
// Weight added to the sender's abuse score: 0 for harmless races, 1 otherwise.
double DropAbuseWeight(DropReason r);

}  // namespace arena::server
