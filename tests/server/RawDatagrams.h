#pragma once
// Hand-built ENet datagrams for the tests and the flood benchmark: forged CONNECTs (what a
// flood from spoofed addresses looks like) and raw commands sent on an established peer.
#include <arpa/inet.h>
#include <enet/enet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <random>
#include <vector>

namespace arena::test {

inline void PutBE16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(uint8_t(v >> 8));
  out.push_back(uint8_t(v));
}
inline void PutBE32(std::vector<uint8_t>& out, uint32_t v) {
  PutBE16(out, uint16_t(v >> 16));
  PutBE16(out, uint16_t(v));
}

// A 52-byte CONNECT as ENet 1.3.17 sends it, with the given connect data (0: no cookie).
inline std::vector<uint8_t> ForgedConnect(uint32_t connectId, uint32_t data = 0) {
  std::vector<uint8_t> d;
  PutBE16(d, 0x8000 | ENET_PROTOCOL_MAXIMUM_PEER_ID);  // sent-time flag, no peer yet
  PutBE16(d, 0x1234);
  d.push_back(uint8_t(ENET_PROTOCOL_COMMAND_CONNECT) | uint8_t(ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE));
  d.push_back(0xFF);
  PutBE16(d, 1);
  PutBE16(d, 0);  // outgoing peer id
  d.push_back(0xFF);
  d.push_back(0xFF);
  for (uint32_t v : {1392u, 32768u, 3u, 0u, 0u, 5000u, 2u, 2u}) PutBE32(d, v);
  PutBE32(d, connectId);
  PutBE32(d, data);
  return d;
}

// A UDP socket bound to a loopback address (127.0.0.N), for datagrams from many sources.
class UdpSender {
 public:
  explicit UdpSender(uint8_t lastOctet = 1) {
    fd_ = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(0x7F000000u | lastOctet);
    bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
  }
  ~UdpSender() { close(fd_); }
  UdpSender(const UdpSender&) = delete;
  UdpSender& operator=(const UdpSender&) = delete;
  void SendTo(uint16_t port, const std::vector<uint8_t>& bytes) const {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(port);
    sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
  }

 private:
  int fd_ = -1;
};

// Raw commands on an established peer: `peer` is the client side of the connection, and the
// datagram goes out of its host's socket, so the server takes it as that peer's.
inline std::vector<uint8_t> PeerHeader(const ENetPeer* peer) {
  std::vector<uint8_t> d;
  PutBE16(d,
          uint16_t(peer->outgoingPeerID | (uint16_t(peer->outgoingSessionID) << ENET_PROTOCOL_HEADER_SESSION_SHIFT)));
  return d;
}
inline void SendRaw(ENetHost* host, const ENetPeer* peer, const std::vector<uint8_t>& bytes) {
  ENetBuffer b{};
  b.data = const_cast<uint8_t*>(bytes.data());
  b.dataLength = bytes.size();
  enet_socket_send(host->socket, &peer->address, &b, 1);
}

}  // namespace arena::test
