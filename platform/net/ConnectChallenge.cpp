/*
 * Builds and parses the small datagrams of the connect handshake and runs a blocking cookie
 * exchange over a host's raw socket. The builders share one six-byte head and append little-endian
 * fields; Parse reads them back and accepts a datagram only at the exact size of its kind.
 * FetchCookie joins the two: it repeats one request until a cookie comes back from the address it
 * asked, or time runs out.
 */
#include "platform/net/ConnectChallenge.h"

#include <enet/enet.h>

#include <chrono>
#include <random>

namespace arena::net {

namespace {
constexpr uint8_t kTag[4] = {0xFF, 0xFF, 'A', 'R'};

// Assembles the value byte by byte, so neither alignment nor the machine's byte order matters: 01
// 02 00 00 reads as 0x0201, 513. The caller must have checked that four bytes are there.
uint32_t Read32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
std::vector<uint8_t> Head(char kind) {
  return {kTag[0], kTag[1], kTag[2], kTag[3], uint8_t(kind), ConnectChallenge::kVersion};
}
}  // namespace

bool ConnectChallenge::IsChallenge(const uint8_t* data, size_t length) {
  return length >= 2 && data[0] == kTag[0] && data[1] == kTag[1];
}

ConnectChallenge::Parsed ConnectChallenge::Parse(const uint8_t* data, size_t length) {
  Parsed p;
  // The length test comes first, since the tag and version checks read bytes 0 to 5. The exact
  // size demanded in each case below then covers the reads from byte 6 on.
  if (length < 6 || data[0] != kTag[0] || data[1] != kTag[1] || data[2] != kTag[2] || data[3] != kTag[3] ||
      data[5] != kVersion)
    return p;
  switch (data[4]) {
    case 'Q':
      if (length != kRequestBytes) return p;
      p.kind = Kind::Request;
      p.nonceOrConnectId = Read32(data + 6);
      return p;
    case 'C':
      if (length != kCookieBytes) return p;
      p.kind = Kind::Cookie;
      p.nonceOrConnectId = Read32(data + 6);
      p.cookie = Read32(data + 10);
      return p;
    case 'R':
      if (length != kRefusedBytes) return p;
      p.kind = Kind::Refused;
      p.nonceOrConnectId = Read32(data + 6);
      p.reason = data[10];
      return p;
    default: return p;
  }
}

std::vector<uint8_t> ConnectChallenge::Request(uint32_t nonce) {
  std::vector<uint8_t> out = Head('Q');
  Put32(out, nonce);
  // Head and nonce fill 10 bytes, so this appends 54 zeros to reach the 64 that Parse demands.
  out.resize(kRequestBytes, 0);
  return out;
}

std::vector<uint8_t> ConnectChallenge::Cookie(uint32_t nonce, uint32_t cookie) {
  std::vector<uint8_t> out = Head('C');
  Put32(out, nonce);
  Put32(out, cookie);
  return out;
}

std::vector<uint8_t> ConnectChallenge::Refused(uint32_t connectId, uint8_t reason) {
  std::vector<uint8_t> out = Head('R');
  Put32(out, connectId);
  out.push_back(reason);
  return out;
}

bool ConnectChallenge::FetchCookie(ENetHost* host, uint32_t addressHost, uint16_t port, uint32_t timeoutMs,
                                   uint32_t& cookie, const std::function<void()>& pump) {
  ENetAddress to{};
  to.host = addressHost;
  to.port = port;
  // One nonce serves every resend, so a late answer to an earlier copy still matches.
  const uint32_t nonce = std::random_device{}();
  const std::vector<uint8_t> request = Request(nonce);
  using Clock = std::chrono::steady_clock;
  const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
  auto nextSend = Clock::now();
  uint8_t buffer[64];
  while (Clock::now() < until) {
    if (Clock::now() >= nextSend) {
      ENetBuffer b{};
      b.data = const_cast<uint8_t*>(request.data());
      b.dataLength = request.size();
      enet_socket_send(host->socket, &to, &b, 1);
      nextSend = Clock::now() + std::chrono::milliseconds(250);
    }
    if (pump) pump();
    enet_uint32 wait = ENET_SOCKET_WAIT_RECEIVE;
    // With a pump the wait is 1 ms instead of 10, so the pump runs often. An error or a quiet
    // socket goes back to the loop head, where the deadline ends the call.
    if (enet_socket_wait(host->socket, &wait, pump ? 1 : 10) != 0 || !(wait & ENET_SOCKET_WAIT_RECEIVE)) continue;
    ENetAddress from{};
    ENetBuffer in{};
    in.data = buffer;
    in.dataLength = sizeof buffer;
    int n = enet_socket_receive(host->socket, &from, &in, 1);
    if (n <= 0 || from.host != addressHost || from.port != port) continue;
    Parsed p = Parse(buffer, size_t(n));
    if (p.kind == Kind::Cookie && p.nonceOrConnectId == nonce) {
      cookie = p.cookie;
      return true;
    }
  }
  return false;
}

}  // namespace arena::net
