#include "server/EnetServerHost.h"

#include <enet/enet.h>

#include <chrono>

#include "platform/net/EnetLibrary.h"
#include "platform/net/NetLimits.h"
#include "server/FragmentFilter.h"

namespace arena::server {

using namespace arena::net;

namespace {
// The host being serviced on this thread (the intercept hook has no user pointer).
thread_local EnetServerHost* tServicing = nullptr;
}  // namespace

EnetServerHost::EnetServerHost(Options options) : options_(std::move(options)), server_(*this, options_.room) {
  EnsureEnetInitialized();
}

EnetServerHost::~EnetServerHost() {
  if (host_) enet_host_destroy(host_);
}

bool EnetServerHost::Start(std::string& error) {
  ENetAddress address{};
  if (enet_address_set_host_ip(&address, options_.bind.c_str()) != 0) {
    error = "cannot use bind address " + options_.bind;
    return false;
  }
  address.port = options_.port;
  host_ = enet_host_create(&address, options_.maxPeers, kChannelCount, 0, 0);
  if (!host_) {
    error = "cannot listen on " + options_.bind + ":" + std::to_string(options_.port) + " (in use?)";
    return false;
  }
  host_->intercept = &EnetServerHost::Intercept;
  host_->maximumPacketSize = kMaxServerMessageBytes;  // outgoing bound; incoming is checked per message
  host_->duplicatePeers = options_.maxPeersPerAddress;
  ENetAddress bound{};
  if (enet_socket_get_address(host_->socket, &bound) == 0) port_ = bound.port;
  return true;
}

int EnetServerHost::Intercept(_ENetHost* host, ENetEvent*) {
  if (!FragmentFilter::ShouldDrop(host->receivedData, host->receivedDataLength)) return 0;
  if (tServicing) {
    tServicing->fragmentDrops_ += 1;
    tServicing->server_.Metrics().CountDrop(DropReason::FragmentCommand);
  }
  return 1;  // consumed: ENet never parses it
}

uint64_t EnetServerHost::NowMs() const {
  using namespace std::chrono;
  return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void EnetServerHost::ServiceOnce(uint32_t timeoutMs) {
  if (!host_) return;
  tServicing = this;
  ENetEvent e;
  int r = enet_host_service(host_, &e, timeoutMs);
  auto start = std::chrono::steady_clock::now();
  while (r > 0) {
    HandleEvent(e);
    r = enet_host_service(host_, &e, 0);
  }
  enet_host_flush(host_);
  tServicing = nullptr;
  auto us = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
  server_.Metrics().SampleLoopMicros(uint32_t(us));
}

void EnetServerHost::HandleEvent(ENetEvent& e) {
  switch (e.type) {
    case ENET_EVENT_TYPE_CONNECT: {
      size_t& count = perAddress_[e.peer->address.host];
      if (count >= options_.maxPeersPerAddress) {
        server_.Metrics().CountDrop(DropReason::TooManyFromAddress);
        e.peer->data = nullptr;
        enet_peer_disconnect_now(e.peer, uint32_t(RefuseReason::TooManyFromAddress));
        return;
      }
      count += 1;
      PeerId id = nextPeer_++;
      e.peer->data = reinterpret_cast<void*>(uintptr_t(id));
      peers_[id] = e.peer;
      server_.OnConnect(id, NowMs());
      return;
    }
    case ENET_EVENT_TYPE_RECEIVE: {
      PeerId id = PeerId(reinterpret_cast<uintptr_t>(e.peer->data));
      if (id != 0) server_.OnReceive(id, std::span<const uint8_t>(e.packet->data, e.packet->dataLength), NowMs());
      enet_packet_destroy(e.packet);
      return;
    }
    case ENET_EVENT_TYPE_DISCONNECT: {
      PeerId id = PeerId(reinterpret_cast<uintptr_t>(e.peer->data));
      if (id == 0) return;
      e.peer->data = nullptr;
      peers_.erase(id);
      auto it = perAddress_.find(e.peer->address.host);
      if (it != perAddress_.end() && --it->second == 0) perAddress_.erase(it);
      server_.OnDisconnect(id);
      return;
    }
    case ENET_EVENT_TYPE_NONE: return;
  }
}

void EnetServerHost::Send(std::span<const PeerId> to, Channel channel, std::span<const uint8_t> bytes) {
  uint32_t flags = channel == Channel::State ? 0 : ENET_PACKET_FLAG_RELIABLE;
  ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
  if (!packet) return;
  for (PeerId id : to) {
    auto it = peers_.find(id);
    if (it != peers_.end()) enet_peer_send(it->second, uint8_t(channel), packet);
  }
  if (packet->referenceCount == 0) enet_packet_destroy(packet);
}

void EnetServerHost::Disconnect(PeerId peer, RefuseReason reason) {
  auto it = peers_.find(peer);
  if (it != peers_.end()) enet_peer_disconnect_later(it->second, uint32_t(reason));
}

void EnetServerHost::Shutdown() {
  if (!host_) return;
  server_.CloseAll(RefuseReason::Shutdown);
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
  while (!peers_.empty() && std::chrono::steady_clock::now() < until) ServiceOnce(10);
}

std::string EnetServerHost::Report() {
  server_.Metrics().ClearRttSamples();
  for (auto& [id, peer] : peers_) server_.Metrics().SampleRttMillis(peer->roundTripTime);
  ServerGauges g = server_.Gauges();
  return server_.Metrics().Report(g);
}

}  // namespace arena::server
