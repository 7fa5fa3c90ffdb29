/*
 * Runs one connection attempt to a server and the session that follows, all driven by Poll.
 * Connect only opens the host and sends a cookie request; Poll then services ENet, whose Intercept
 * hook stores the cookie or a refusal in the members, and starts the real ENet connection once the
 * cookie is there. After that Poll turns ENet's events into transport events, one per call. A
 * closed transport is not reopened: Fresh makes the next one.
 */
#include "platform/net/EnetClientTransport.h"

#include <enet/enet.h>

#include <chrono>
#include <random>

#include "platform/net/ConnectChallenge.h"
#include "platform/net/EnetLibrary.h"
#include "platform/net/NetLimits.h"

namespace arena::net {

namespace {
// The transport being serviced on this thread (the intercept hook has no user pointer).
thread_local EnetClientTransport* tPolling = nullptr;
}  // namespace

EnetClientTransport::EnetClientTransport(uint32_t connectTimeoutMs) : connectTimeoutMs_(connectTimeoutMs) {
  EnsureEnetInitialized();
}

EnetClientTransport::~EnetClientTransport() {
  if (host_) {
    // A peer still in use gets its disconnect sent right away, because no Poll will follow to
    // service it. Destroying the host then frees the peer as well.
    if (peer_ && !closed_) {
      enet_peer_disconnect_now(peer_, 0);
      enet_host_flush(host_);
    }
    enet_host_destroy(host_);
  }
}

bool EnetClientTransport::Connect(const std::string& host, uint16_t port) {
  // The host is kept after a close, so a second Connect on the same object fails. Only an attempt
  // that failed before the host was created may be repeated.
  if (host_) return false;
  ENetAddress address{};
  if (enet_address_set_host(&address, host.c_str()) != 0) return false;
  address.port = port;
  host_ = enet_host_create(nullptr, 1, kChannelCount, 0, 0);
  if (!host_) return false;
  host_->maximumPacketSize = kMaxServerMessageBytes;
  host_->intercept = &EnetClientTransport::Intercept;
  serverHost_ = address.host;
  serverPort_ = port;
  nonce_ = std::random_device{}();
  awaitingCookie_ = true;
  closed_ = false;
  // True means there is no close waiting to be reported. Only a local Disconnect sets it to false,
  // and the next Poll reports that close once.
  closeReported_ = true;
  giveUpAtMs_ = NowMs() + connectTimeoutMs_;
  SendCookieRequest();
  return true;
}

uint64_t EnetClientTransport::NowMs() const {
  using namespace std::chrono;
  return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void EnetClientTransport::SendCookieRequest() {
  std::vector<uint8_t> request = ConnectChallenge::Request(nonce_);
  ENetAddress to{};
  to.host = serverHost_;
  to.port = serverPort_;
  ENetBuffer b{};
  b.data = request.data();
  b.dataLength = request.size();
  enet_socket_send(host_->socket, &to, &b, 1);
  nextRequestMs_ = NowMs() + 250;
}

// The challenge's answers from the server; everything else is ENet's.
int EnetClientTransport::Intercept(_ENetHost* host, ENetEvent*) {
  // Set only while Poll is running. Returning 1 tells ENet the datagram is consumed, 0 lets ENet
  // handle it as its own.
  EnetClientTransport* self = tPolling;
  if (!self || !ConnectChallenge::IsChallenge(host->receivedData, host->receivedDataLength)) return 0;
  // A challenge datagram from another address is consumed without being read, so it can change
  // nothing here.
  if (host->receivedAddress.host != self->serverHost_ || host->receivedAddress.port != self->serverPort_) return 1;
  ConnectChallenge::Parsed p = ConnectChallenge::Parse(host->receivedData, host->receivedDataLength);
  if (p.kind == ConnectChallenge::Kind::Cookie && self->awaitingCookie_ && p.nonceOrConnectId == self->nonce_) {
    self->cookie_ = p.cookie;
    self->cookieArrived_ = true;
  } else if (p.kind == ConnectChallenge::Kind::Refused && self->peer_ && !self->connected_ &&
             p.nonceOrConnectId == self->peer_->connectID && p.reason != 0) {
    // Only noted here: the peer must not be torn down inside ENet's receive path, so Poll acts on
    // it after servicing.
    self->refusedReason_ = p.reason;
  }
  return 1;
}

void EnetClientTransport::Send(Channel channel, std::span<const uint8_t> bytes) {
  if (!connected_ || closed_) return;
  // State goes unreliable, because a lost one is soon replaced by a newer one; the other channels
  // are resent until acknowledged.
  uint32_t flags = channel == Channel::State ? 0 : ENET_PACKET_FLAG_RELIABLE;
  ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
  // ENet owns the packet once the send succeeds; after a failed send it is still ours to destroy.
  if (packet && enet_peer_send(peer_, uint8_t(channel), packet) != 0) enet_packet_destroy(packet);
}

void EnetClientTransport::Flush() {
  if (host_ && !closed_) enet_host_flush(host_);
}

bool EnetClientTransport::Poll(Event& out) {
  if (closed_ && !closeReported_) {
    closeReported_ = true;
    out = Event{};
    out.type = Event::Type::Disconnected;
    return true;
  }
  if (!host_ || closed_) return false;
  // Names this transport to Intercept for the length of the call. The destructor restores the
  // earlier value on every return path, so a Poll nested inside another on the same thread does
  // not lose the outer one.
  struct Polling {
    explicit Polling(EnetClientTransport* t) : previous(tPolling) { tPolling = t; }
    ~Polling() { tPolling = previous; }
    EnetClientTransport* previous;
  } polling(this);
  ENetEvent e;
  if (awaitingCookie_) {
    // There is no peer yet, so servicing serves to read the socket and let Intercept see the
    // cookie.
    while (enet_host_service(host_, &e, 0) > 0) {
      if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
    }
    uint64_t now = NowMs();
    // Tested before the deadline, so a cookie read in the very poll that reaches the deadline
    // still starts a connection.
    if (cookieArrived_) {
      awaitingCookie_ = false;
      ENetAddress address{};
      address.host = serverHost_;
      address.port = serverPort_;
      peer_ = enet_host_connect(host_, &address, kChannelCount, cookie_);
      if (peer_) {
        // Limit, minimum, maximum (ms): an unanswered connection gives up within the time left.
        uint32_t left = uint32_t(giveUpAtMs_ > now ? giveUpAtMs_ - now : 1);
        // With a 3000 ms limit and a cookie after 400 ms, 2600 ms are left. The fallback is 1 and
        // not 0, because ENet takes 0 as a request for its default.
        enet_peer_timeout(peer_, 0, left, left);
        enet_host_flush(host_);
      }
    } else if (now >= giveUpAtMs_) {
      awaitingCookie_ = false;
    } else {
      if (now >= nextRequestMs_) SendCookieRequest();
      return false;
    }
    if (!peer_) {  // nothing answered (or no connection could be started)
      closed_ = true;
      closeReported_ = true;
      out = Event{};
      out.type = Event::Type::Disconnected;
      out.timedOut = true;
      return true;
    }
  }
  while (enet_host_service(host_, &e, 0) > 0) {
    switch (e.type) {
      case ENET_EVENT_TYPE_CONNECT:
        connected_ = true;
        enet_peer_timeout(peer_, 0, 5000, 10000);  // once connected: lost after 5-10 s of silence
        out = Event{};
        out.type = Event::Type::Connected;
        return true;
      case ENET_EVENT_TYPE_RECEIVE:
        out = Event{};
        out.type = Event::Type::Received;
        out.channel = Channel(e.channelID);
        out.data.assign(e.packet->data, e.packet->data + e.packet->dataLength);
        enet_packet_destroy(e.packet);
        return true;
      case ENET_EVENT_TYPE_DISCONNECT:
        out = Event{};
        out.type = Event::Type::Disconnected;
        out.reason = e.data;
        // ENet reports a timeout with data 0 and no disconnect command; a server close
        // always carries a reason code.
        out.timedOut = e.data == 0;
        closed_ = true;
        closeReported_ = true;
        // ENet has already reset the peer when it reports this event, so the pointer must not be
        // used again.
        peer_ = nullptr;
        return true;
      case ENET_EVENT_TYPE_NONE: break;
    }
    if (refusedReason_ != 0) break;
  }
  // Intercept yields no ENet event, so a refusal is looked for after the loop too. The reset sends
  // nothing and raises no event; the Disconnected event is therefore built here.
  if (refusedReason_ != 0 && peer_) {  // the server refused our connect: no slot, a reason
    enet_peer_reset(peer_);
    peer_ = nullptr;
    closed_ = true;
    closeReported_ = true;
    out = Event{};
    out.type = Event::Type::Disconnected;
    out.reason = refusedReason_;
    return true;
  }
  return false;
}

void EnetClientTransport::Disconnect() {
  if (awaitingCookie_ && !closed_) {
    awaitingCookie_ = false;
    closeReported_ = false;  // Poll reports the close once
    closed_ = true;
    return;
  }
  if (!peer_ || closed_) return;
  if (!connected_) {
    enet_peer_reset(peer_);
    peer_ = nullptr;
    closeReported_ = false;  // Poll reports the close once
    closed_ = true;
    return;
  }
  // An established connection closes by handshake: the transport stays open, and Poll reports the
  // end when ENet's disconnect event arrives.
  enet_peer_disconnect(peer_, 0);
}

std::unique_ptr<ClientTransport> EnetClientTransport::Fresh() const {
  return std::make_unique<EnetClientTransport>(connectTimeoutMs_);
}

uint32_t EnetClientTransport::RoundTripMs() const { return peer_ ? peer_->roundTripTime : 0; }

}  // namespace arena::net
