#pragma once
// The connect challenge that comes before an ENet connection. A client first sends a cookie
// request (kRequestBytes, padded) to the server's port; the server answers with a cookie
// computed from the client's address and port and a secret of its own (it keeps no state),
// and only an ENet CONNECT that carries that cookie in its connect data gets a peer slot.
// Forged connects from addresses that cannot receive the answer therefore cost the server
// nothing. Every answer is smaller than the request it answers (no amplification).
//
// The datagrams start with 0xFF 0xFF, a header ENet itself never sends here (it would claim
// compression, which neither side enables); both hosts take them in their intercept hooks.
//
//   request  [FF FF 'A' 'R' 'Q' version][nonce u32][zero padding]        kRequestBytes
//   cookie   [FF FF 'A' 'R' 'C' version][nonce u32][cookie u32]          kCookieBytes
//   refused  [FF FF 'A' 'R' 'R' version][connectID u32][reason u8]       kRefusedBytes
// Integers are little-endian. A refusal answers a CONNECT (it names that connection attempt's
// id) that the server cannot take: server full, or too many connections from one address.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

struct _ENetHost;

namespace arena::net {

class ConnectChallenge {
 public:
  enum class Kind : uint8_t { None, Request, Cookie, Refused };
  static constexpr uint8_t kVersion = 1;
  static constexpr size_t kRequestBytes = 64;
  static constexpr size_t kCookieBytes = 14;
  static constexpr size_t kRefusedBytes = 11;

  struct Parsed {
    Kind kind = Kind::None;
    uint32_t nonceOrConnectId = 0;  // request, cookie: the nonce; refused: the connect id
    uint32_t cookie = 0;
    uint8_t reason = 0;
  };

  // True when the datagram is one of ours (well formed or not): it never goes to ENet.
  static bool IsChallenge(const uint8_t* data, size_t length);
  // Kind::None when it is not a well-formed challenge datagram of the right size.
  static Parsed Parse(const uint8_t* data, size_t length);
  static std::vector<uint8_t> Request(uint32_t nonce);
  static std::vector<uint8_t> Cookie(uint32_t nonce, uint32_t cookie);
  static std::vector<uint8_t> Refused(uint32_t connectId, uint8_t reason);

  // Sends a request from the host's socket to host:port and waits up to timeoutMs for the
  // cookie, resending every 250 ms. Only for a host that is not connecting yet (it reads the
  // socket itself). False when nothing answered. `pump`, when given, runs between waits (a
  // test that services its server on the same thread).
  static bool FetchCookie(_ENetHost* host, uint32_t addressHost, uint16_t port, uint32_t timeoutMs, uint32_t& cookie,
                          const std::function<void()>& pump = {});
};

}  // namespace arena::net
