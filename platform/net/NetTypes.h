#pragma once
// Small value types shared by the client, the server and the codec.
#include <cstdint>

namespace arena::net {

using ActorNr = int32_t;  // 1, 2, 3 ... in join order; never reused inside a room; 0 = none
using ViewId = int32_t;   // see NetLimits.h for the ranges; 0 = none
using PeerId = uint32_t;  // a server-side connection handle, never reused by one server

struct Vec3 {
  float x = 0, y = 0, z = 0;
  bool operator==(const Vec3&) const = default;
};

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  bool operator==(const Quat&) const = default;
};

enum class Channel : uint8_t { Control = 0, Room = 1, State = 2 };

// Who receives a call. All and AllBuffered run on the sender at once (not through the
// server); MasterClient runs at once when the sender is the master.
enum class CallTarget : uint8_t { All = 0, Others = 1, MasterClient = 2, AllBuffered = 3, OthersBuffered = 4 };
inline constexpr uint8_t kCallTargetCount = 5;

// Why the server refused or dropped a connection (carried in the ENet disconnect data and in
// the Refused message).
enum class RefuseReason : uint8_t {
  None = 0,
  VersionMismatch = 1,
  Abuse = 2,
  ServerFull = 3,
  Shutdown = 4,
  TooManyFromAddress = 5,
  ProtocolError = 6,
};

// Why a client is disconnected (see NetClient::CauseName for the readable names).
enum class DisconnectCause : uint8_t {
  None = 0,
  ExceptionOnConnect,       // nothing answered the connection attempt
  InvalidAddress,           // the server address could not be resolved
  ServerTimeout,            // the connection was lost
  DisconnectByServerLogic,  // the server closed it (shutdown or no reason given)
  VersionMismatch,          // refused: another protocol version
  DisconnectByAbuse,        // refused: too many rejected messages
  ServerFull,               // refused: no room for another connection
  DisconnectByClientLogic,  // this client called Disconnect()
};

// The actor who owns view id `id` (0 for scene views).
inline ActorNr ViewOwnerActor(ViewId id) { return id / 1000; }
inline bool IsSceneViewId(ViewId id) { return id > 0 && id < 1000; }

}  // namespace arena::net
