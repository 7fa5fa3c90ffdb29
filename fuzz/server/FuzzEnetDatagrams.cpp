// Fuzzes the server's ENet host with raw datagrams over loopback: ENet's own parsing and
// queues (behind the intercept hook's checks) and the connect challenge. Each input is a
// list of datagrams; a byte before each says whether it goes from the socket of a client that
// is connected (its header's peer id and session then made to match that peer, so the
// commands reach a live peer) or from a stranger. The server's waiting commands must stay
// within their bound.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include <enet/enet.h>

#include "platform/net/ConnectChallenge.h"
#include "platform/net/EnetLibrary.h"
#include "server/DatagramGuard.h"
#include "server/EnetServerHost.h"

using namespace arena;

namespace {

struct World {
  server::EnetServerHost host{[] {
    server::EnetServerHost::Options o;
    o.maxPeers = 8;
    return o;
  }()};
  ENetHost* client = nullptr;
  ENetPeer* peer = nullptr;
  ENetSocket stranger = ENET_SOCKET_NULL;
  ENetAddress server{};

  World() {
    std::string error;
    if (!host.Start(error)) std::abort();
    net::EnsureEnetInitialized();
    enet_address_set_host_ip(&server, "127.0.0.1");
    server.port = host.Port();
    stranger = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
  }
  ~World() {
    if (client) enet_host_destroy(client);
    enet_socket_destroy(stranger);
  }
  void Pump() {
    host.ServiceOnce(0);
    if (!client) return;
    ENetEvent e;
    while (enet_host_service(client, &e, 0) > 0) {
      if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
    }
  }
  // A client connected through the challenge (made again whenever the last one was lost).
  bool EnsureClient() {
    if (client && peer && peer->state == ENET_PEER_STATE_CONNECTED) return true;
    if (client) {
      if (peer && peer->state != ENET_PEER_STATE_DISCONNECTED) enet_peer_disconnect_now(peer, 0);
      enet_host_destroy(client);
    }
    client = enet_host_create(nullptr, 1, 3, 0, 0);
    uint32_t cookie = 0;
    // The server only: the client's socket is FetchCookie's until the cookie is in.
    if (!net::ConnectChallenge::FetchCookie(client, server.host, server.port, 1000, cookie,
                                            [this] { host.ServiceOnce(0); }))
      return false;
    peer = enet_host_connect(client, &server, 3, cookie);
    for (int i = 0; i < 2000 && peer->state != ENET_PEER_STATE_CONNECTED; ++i) {
      Pump();
      enet_uint32 wait = ENET_SOCKET_WAIT_RECEIVE;
      enet_socket_wait(client->socket, &wait, 1);
    }
    return peer->state == ENET_PEER_STATE_CONNECTED;
  }
};

void SendFrom(ENetSocket socket, const ENetAddress& to, std::vector<uint8_t>& bytes) {
  ENetBuffer b{};
  b.data = bytes.data();
  b.dataLength = bytes.size();
  enet_socket_send(socket, &to, &b, 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World* world = new World;
  if (!world->EnsureClient()) {
    // Inputs that break the connection leave slots behind until ENet's timeouts free them; a
    // fresh server must take a client at once, or something is wrong with the server.
    delete world;
    world = new World;
    if (!world->EnsureClient()) std::abort();
  }
  World& w = *world;
  size_t pos = 0;
  while (pos + 2 <= size) {
    uint8_t how = data[pos];
    size_t n = std::min<size_t>(size_t(data[pos + 1]) * 8, size - pos - 2);
    std::vector<uint8_t> datagram(data + pos + 2, data + pos + 2 + n);
    pos += 2 + n;
    if (how & 1) {
      if (datagram.size() >= 2 && (how & 2)) {  // address the live peer
        uint16_t header = uint16_t((datagram[0] << 8) | datagram[1]) & 0xC000;
        header |= uint16_t(w.peer->outgoingPeerID | (uint16_t(w.peer->outgoingSessionID) << 12));
        datagram[0] = uint8_t(header >> 8);
        datagram[1] = uint8_t(header);
      }
      SendFrom(w.client->socket, w.server, datagram);
    } else {
      SendFrom(w.stranger, w.server, datagram);
    }
  }
  for (int i = 0; i < 3; ++i) {
    w.Pump();
    enet_uint32 wait = ENET_SOCKET_WAIT_RECEIVE;
    enet_socket_wait(w.host.Server().PeerCount() ? w.client->socket : w.stranger, &wait, 0);
  }
  if (w.host.WaitingIncomingCommands() > 8 * 3 * (server::DatagramGuard::kMaxReliableAhead + 1)) std::abort();
  return 0;
}
