#include "platform/net/EnetClientTransport.h"

#include <enet/enet.h>

#include "platform/net/EnetLibrary.h"
#include "platform/net/NetLimits.h"

namespace arena::net {

EnetClientTransport::EnetClientTransport(uint32_t connectTimeoutMs) : connectTimeoutMs_(connectTimeoutMs) {
  EnsureEnetInitialized();
}

EnetClientTransport::~EnetClientTransport() {
  if (host_) {
    if (peer_ && !closed_) {
      enet_peer_disconnect_now(peer_, 0);
      enet_host_flush(host_);
    }
    enet_host_destroy(host_);
  }
}

bool EnetClientTransport::Connect(const std::string& host, uint16_t port) {
  if (host_) return false;
  ENetAddress address{};
  if (enet_address_set_host(&address, host.c_str()) != 0) return false;
  address.port = port;
  host_ = enet_host_create(nullptr, 1, kChannelCount, 0, 0);
  if (!host_) return false;
  host_->maximumPacketSize = kMaxServerMessageBytes;
  peer_ = enet_host_connect(host_, &address, kChannelCount, 0);
  if (!peer_) return false;
  // Limit, minimum, maximum (ms): an unanswered connection gives up after connectTimeoutMs.
  enet_peer_timeout(peer_, 0, connectTimeoutMs_, connectTimeoutMs_);
  return true;
}

void EnetClientTransport::Send(Channel channel, std::span<const uint8_t> bytes) {
  if (!connected_ || closed_) return;
  uint32_t flags = channel == Channel::State ? 0 : ENET_PACKET_FLAG_RELIABLE;
  ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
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
  ENetEvent e;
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
        peer_ = nullptr;
        return true;
      case ENET_EVENT_TYPE_NONE: break;
    }
  }
  return false;
}

void EnetClientTransport::Disconnect() {
  if (!peer_ || closed_) return;
  if (!connected_) {
    enet_peer_reset(peer_);
    peer_ = nullptr;
    closeReported_ = false;  // Poll reports the close once
    closed_ = true;
    return;
  }
  enet_peer_disconnect(peer_, 0);
}

uint32_t EnetClientTransport::RoundTripMs() const { return peer_ ? peer_->roundTripTime : 0; }

}  // namespace arena::net
