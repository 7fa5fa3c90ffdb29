#pragma once
// Inspects one raw datagram for the server host before ENet parses it (with FragmentFilter),
// for what ENet 1.3.17 would keep in memory without a bound:
// - a send command with no data (our clients never send an empty message, and ENet's cap on
//   waiting data counts data bytes only, so empty commands queue for free);
// - a reliable command more than kMaxReliableAhead sequence numbers ahead of what its channel
//   has delivered, and an unreliable command waiting for a reliable one that has not come
//   (both wait in the channel's queue for a number that may never come).
// It also finds a datagram's CONNECT command so that the host can check its cookie. Datagrams
// ENet itself rejects are left to ENet.
#include <cstddef>
#include <cstdint>

struct _ENetHost;
struct _ENetAddress;

namespace arena::server {

class DatagramGuard {
 public:
  // Reliable commands a connected peer may have waiting per channel (a lost datagram holds
  // back the ones after it; 256 is over a second of a client's full message rate).
  static constexpr uint16_t kMaxReliableAhead = 256;

  enum class Verdict : uint8_t { Pass, EmptySend, SequenceAhead, Connect };
  struct Result {
    Verdict verdict = Verdict::Pass;
    // For EmptySend and SequenceAhead: the index of the peer in the host (the datagram's
    // sender), or -1 when it names no connected peer.
    int peerIndex = -1;
    // For Connect: the command's connect id and connect data (the cookie).
    uint32_t connectId = 0;
    uint32_t connectData = 0;
  };

  // `host` may be null (then no peer state is consulted: only the datagram is judged).
  static Result Inspect(const _ENetHost* host, const uint8_t* data, size_t length, uint32_t fromHost,
                        uint16_t fromPort);
};

}  // namespace arena::server
