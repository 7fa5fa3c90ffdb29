/*
 * Runs the room server on top of an ENet host. ServiceOnce drives everything: ENet receives
 * datagrams and calls the intercept hook on each, events that survive go to the room server, then
 * come the queued drops, the tick, the sweep and the flush. A connection is known to the room
 * server by a PeerId, which is held in the ENet peer's data pointer and mapped back to the peer in
 * peers_; an id of 0 means the room server does not know the peer. Start must succeed before there
 * is a host to service.
 */
#include "server/EnetServerHost.h"

#include <enet/enet.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <climits>

#include "platform/net/ConnectChallenge.h"
#include "platform/net/EnetLibrary.h"
#include "platform/net/NetLimits.h"
#include "server/DatagramGuard.h"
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
  // Takes a numeric IP address; a host name is not looked up and fails here.
  if (enet_address_set_host_ip(&address, options_.bind.c_str()) != 0) {
    error = "cannot use bind address " + options_.bind;
    return false;
  }
  address.port = options_.port;
  // The two zeros leave incoming and outgoing bandwidth unlimited.
  host_ = enet_host_create(&address, options_.maxPeers, kChannelCount, 0, 0);
  if (!host_) {
    error = "cannot listen on " + options_.bind + ":" + std::to_string(options_.port) + " (in use?)";
    return false;
  }
  host_->intercept = &EnetServerHost::Intercept;
  // The socket option takes an int, so a larger configured size is clamped before the cast.
  const int buffer = int(std::min<size_t>(options_.socketBufferBytes, INT_MAX / 2));
  enet_socket_set_option(host_->socket, ENET_SOCKOPT_RCVBUF, buffer);
  enet_socket_set_option(host_->socket, ENET_SOCKOPT_SNDBUF, buffer);
  host_->maximumPacketSize = kMaxServerMessageBytes;  // outgoing bound; incoming is checked per message
  // ENet's own per-address check drops a connect silently; ours answers it (AdmitConnect).
  host_->duplicatePeers = ENET_PROTOCOL_MAXIMUM_PEER_ID;
  host_->maximumWaitingData = options_.maxWaitingBytes;
  // One entry per ENet slot, under the same index; 0 means the slot is not being timed as
  // half-open.
  halfOpenSince_.assign(host_->peerCount, 0);
  ENetAddress bound{};
  // Reads the port back from the socket, because with a configured port of 0 the system picks one.
  if (enet_socket_get_address(host_->socket, &bound) == 0) port_ = bound.port;
  return true;
}

size_t EnetServerHost::ReceiveBufferBytes() const {
  int bytes = 0;
  socklen_t size = sizeof bytes;
  if (!host_ || getsockopt(host_->socket, SOL_SOCKET, SO_RCVBUF, &bytes, &size) != 0) return 0;
  return size_t(bytes) / 2;  // Linux reports twice the request (its bookkeeping included)
}

// ENet calls this from inside enet_host_service, where ServiceOnce has set tServicing. Outside it
// the hook returns 0 and ENet handles the datagram as usual.
int EnetServerHost::Intercept(_ENetHost*, ENetEvent*) { return tServicing ? tServicing->InterceptDatagram() : 0; }

// 1: consumed here (ENet never parses it); 0: ENet's.
int EnetServerHost::InterceptDatagram() {
  const uint8_t* data = host_->receivedData;
  const size_t length = host_->receivedDataLength;
  // Challenge datagrams are not ENet traffic, so they are taken out before anything reads them as
  // ENet headers.
  if (ConnectChallenge::IsChallenge(data, length)) {
    AnswerChallenge(data, length);
    return 1;
  }
  if (FragmentFilter::ShouldDrop(data, length)) {
    fragmentDrops_ += 1;
    server_.Metrics().CountDrop(DropReason::FragmentCommand);
    return 1;
  }
  const ENetAddress& from = host_->receivedAddress;
  DatagramGuard::Result r =
      DatagramGuard::Inspect(options_.datagramGuard ? host_ : nullptr, data, length, from.host, from.port);
  // With the guard switched off the datagram is still inspected, without peer state, because a
  // CONNECT has to be found for the admission check. The other verdicts are then ignored.
  if (!options_.datagramGuard && r.verdict != DatagramGuard::Verdict::Connect) return 0;
  switch (r.verdict) {
    case DatagramGuard::Verdict::Pass: return 0;
    case DatagramGuard::Verdict::Connect: return AdmitConnect(r.connectId, r.connectData) ? 0 : 1;
    case DatagramGuard::Verdict::EmptySend:
    case DatagramGuard::Verdict::SequenceAhead: {
      DropReason why =
          r.verdict == DatagramGuard::Verdict::EmptySend ? DropReason::EmptySend : DropReason::SequenceAhead;
      PeerId id = r.peerIndex >= 0 ? PeerId(reinterpret_cast<uintptr_t>(host_->peers[r.peerIndex].data)) : 0;
      // The drop is queued and ServiceOnce reports it once the event loop is done, so room code
      // does not run from within ENet's receive path. A sender without an id can only be counted.
      if (id != 0)
        transportDrops_.emplace_back(id, why);
      else
        server_.Metrics().CountDrop(why);
      return 1;
    }
  }
  return 0;
}

void EnetServerHost::SendRaw(const std::vector<uint8_t>& bytes) {
  ENetBuffer b{};
  b.data = const_cast<uint8_t*>(bytes.data());
  b.dataLength = bytes.size();
  // Replies to the sender of the datagram being handled, so this is meaningful only while the hook
  // is running.
  enet_socket_send(host_->socket, &host_->receivedAddress, &b, 1);
}

void EnetServerHost::AnswerChallenge(const uint8_t* data, size_t length) {
  ConnectChallenge::Parsed p = ConnectChallenge::Parse(data, length);
  if (p.kind != ConnectChallenge::Kind::Request) return server_.Metrics().CountDrop(DropReason::BadChallenge);
  const ENetAddress& from = host_->receivedAddress;
  server_.Metrics().CountChallenge();
  // The cookie is bound to the address and port seen on this datagram, and AdmitConnect checks it
  // against those of the CONNECT. Nothing is remembered about the request.
  SendRaw(ConnectChallenge::Cookie(p.nonceOrConnectId, cookie_.Make(from.host, from.port, NowMs())));
}

// A CONNECT: only with the cookie of its address; refused with a reason over the per-address
// cap (half-open peers count) or when every slot is taken. A repeat of a CONNECT that already
// holds a slot goes to ENet, which knows it.
bool EnetServerHost::AdmitConnect(uint32_t connectId, uint32_t cookie) {
  const ENetAddress& from = host_->receivedAddress;
  if (options_.connectChallenge && !cookie_.Check(from.host, from.port, cookie, NowMs())) {
    server_.Metrics().CountDrop(DropReason::ConnectWithoutCookie);
    return false;
  }
  size_t fromAddress = 0;
  bool freeSlot = false;
  for (size_t i = 0; i < host_->peerCount; ++i) {
    const ENetPeer& peer = host_->peers[i];
    if (peer.state == ENET_PEER_STATE_DISCONNECTED) {
      freeSlot = true;
      continue;
    }
    if (peer.address.host != from.host) continue;
    if (peer.address.port == from.port && peer.connectID == connectId) return true;
    fromAddress += 1;
  }
  RefuseReason reason = RefuseReason::None;
  // The address cap is tested first, so a client over its cap on a full server is told
  // TooManyFromAddress. With a cap of 4, four held slots refuse the fifth.
  if (fromAddress >= options_.maxPeersPerAddress) {
    reason = RefuseReason::TooManyFromAddress;
    server_.Metrics().CountDrop(DropReason::TooManyFromAddress);
  } else if (!freeSlot) {
    reason = RefuseReason::ServerFull;
    server_.Metrics().CountDrop(DropReason::ServerFull);
  }
  if (reason == RefuseReason::None) return true;
  SendRaw(ConnectChallenge::Refused(connectId, uint8_t(reason)));
  return false;
}

// Counts each slot that is not fully disconnected, including half-open and closing ones, so it can
// exceed the number of peers the room server knows.
size_t EnetServerHost::HeldSlots() const {
  size_t n = 0;
  for (size_t i = 0; host_ && i < host_->peerCount; ++i) n += host_->peers[i].state != ENET_PEER_STATE_DISCONNECTED;
  return n;
}

size_t EnetServerHost::WaitingIncomingCommands() const {
  size_t n = 0;
  if (!host_) return 0;
  for (size_t i = 0; i < host_->peerCount; ++i) {
    const ENetPeer& peer = host_->peers[i];
    if (peer.state == ENET_PEER_STATE_DISCONNECTED || !peer.channels) continue;
    for (size_t c = 0; c < peer.channelCount; ++c) {
      n += enet_list_size(const_cast<ENetList*>(&peer.channels[c].incomingReliableCommands));
      n += enet_list_size(const_cast<ENetList*>(&peer.channels[c].incomingUnreliableCommands));
    }
  }
  return n;
}

namespace {
// Data bytes in one of a peer's command lists, counting no further than `limit`.
size_t ListedBytes(ENetList* list, size_t limit) {
  size_t bytes = 0;
  // Stops as soon as the sum passes the limit, so a long queue is not walked to its end on each
  // sweep. A result above the limit means "too much", not the exact size.
  for (ENetListIterator it = enet_list_begin(list); it != enet_list_end(list) && bytes <= limit;
       it = enet_list_next(it)) {
    auto* command = reinterpret_cast<ENetOutgoingCommand*>(it);
    // The command's own size is added so that commands without a packet, or with a tiny one, still
    // count towards the bound.
    bytes += sizeof(ENetOutgoingCommand) + (command->packet ? command->packet->dataLength : 0);
  }
  return bytes;
}
}  // namespace

// Frees the slots of connections that did not complete in time, and closes peers whose send
// queue passed its bound (a client that takes nothing while its room keeps talking).
void EnetServerHost::Sweep(uint64_t nowMs) {
  for (size_t i = 0; i < host_->peerCount; ++i) {
    ENetPeer* peer = &host_->peers[i];
    switch (peer->state) {
      case ENET_PEER_STATE_ACKNOWLEDGING_CONNECT:
      case ENET_PEER_STATE_CONNECTION_PENDING:
      case ENET_PEER_STATE_CONNECTION_SUCCEEDED:
        if (halfOpenSince_[i] == 0) {
          // Timing starts at the first sweep that sees the slot half-open, not at the CONNECT
          // itself. With a timeout of 3000 and a first sight at 1000, the slot is freed by a sweep
          // at 4001 or later.
          halfOpenSince_[i] = nowMs;
        } else if (nowMs - halfOpenSince_[i] > options_.halfOpenTimeoutMs) {
          halfOpenSince_[i] = 0;
          server_.Metrics().CountDrop(DropReason::HalfOpenTimeout);
          // The reset raises no event, and none is needed: a peer gets its id only with the
          // CONNECT event, so the room server never heard of this one.
          enet_peer_reset(peer);
        }
        continue;
      case ENET_PEER_STATE_CONNECTED:
      case ENET_PEER_STATE_DISCONNECT_LATER: {
        halfOpenSince_[i] = 0;
        size_t limit = options_.maxQueuedSendBytes;
        size_t queued = ListedBytes(&peer->outgoingCommands, limit);
        // The second list is measured against what the first left over; the check before it keeps
        // limit - queued from wrapping.
        if (queued <= limit) queued += ListedBytes(&peer->sentReliableCommands, limit - queued);
        if (queued > limit) {
          server_.Metrics().CountDrop(DropReason::SendQueueFull);
          // enet_peer_disconnect_now raises no local disconnect event, so the room server has to
          // be told here or it would keep the peer.
          Forget(peer);
          enet_peer_disconnect_now(peer, uint32_t(RefuseReason::ProtocolError));
        }
        continue;
      }
      default: halfOpenSince_[i] = 0; continue;
    }
  }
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
  // The clock starts after the first service call, which may have waited up to timeoutMs, so idle
  // time stays out of the loop sample.
  auto start = std::chrono::steady_clock::now();
  while (r > 0) {
    HandleEvent(e);
    // A zero timeout drains the events already waiting without blocking again.
    r = enet_host_service(host_, &e, 0);
  }
  uint64_t now = NowMs();
  // The list is moved out before it is walked, so a drop queued meanwhile would land in the
  // emptied member and not disturb the loop.
  auto drops = std::move(transportDrops_);
  transportDrops_.clear();
  for (auto& [id, why] : drops) server_.OnTransportDrop(id, why, now);
  server_.Tick(now);
  if (now >= nextSweepMs_) {
    Sweep(now);
    nextSweepMs_ = now + 100;
  }
  // Sends what the tick and the handlers queued now, not at the next service call.
  enet_host_flush(host_);
  tServicing = nullptr;
  auto us = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
  server_.Metrics().SampleLoopMicros(uint32_t(us));
}

void EnetServerHost::HandleEvent(ENetEvent& e) {
  switch (e.type) {
    case ENET_EVENT_TYPE_CONNECT: {
      size_t& count = perAddress_[e.peer->address.host];
      // A second check of the cap, this time on completed connections. Clearing the data pointer
      // means no id from an earlier use of the slot is taken for this peer's.
      if (count >= options_.maxPeersPerAddress) {
        server_.Metrics().CountDrop(DropReason::TooManyFromAddress);
        e.peer->data = nullptr;
        enet_peer_disconnect_now(e.peer, uint32_t(RefuseReason::TooManyFromAddress));
        return;
      }
      count += 1;
      // A peer that vanished gives its slot (and its address's share) back after 5-10 s of
      // silence, as the client gives up on the server, not after ENet's default 30 s.
      enet_peer_timeout(e.peer, 0, 5000, 10000);
      // Ids come from a counter, not from the slot index, so a reused slot does not inherit the id
      // of the peer before it.
      PeerId id = nextPeer_++;
      e.peer->data = reinterpret_cast<void*>(uintptr_t(id));
      peers_[id] = e.peer;
      // The id is in both the peer and the map before this call, so the room server can already
      // send to it from OnConnect.
      server_.OnConnect(id, NowMs());
      return;
    }
    case ENET_EVENT_TYPE_RECEIVE: {
      PeerId id = PeerId(reinterpret_cast<uintptr_t>(e.peer->data));
      // The bytes belong to the packet destroyed on the next line, so they are valid only during
      // OnReceive. Data from a forgotten peer is skipped, but its packet is still freed.
      if (id != 0) server_.OnReceive(id, std::span<const uint8_t>(e.packet->data, e.packet->dataLength), NowMs());
      enet_packet_destroy(e.packet);
      return;
    }
    case ENET_EVENT_TYPE_DISCONNECT: return Forget(e.peer);
    case ENET_EVENT_TYPE_NONE: return;
  }
}

// The room server hears the peer is gone; its slot is ENet's to free.
void EnetServerHost::Forget(ENetPeer* peer) {
  PeerId id = PeerId(reinterpret_cast<uintptr_t>(peer->data));
  if (id == 0) return;
  // Clearing the id makes a second call for the same peer do nothing, so the address count goes
  // down once per connection. The map entry goes before OnDisconnect, and a Send to this id from
  // there is skipped.
  peer->data = nullptr;
  peers_.erase(id);
  auto it = perAddress_.find(peer->address.host);
  if (it != perAddress_.end() && --it->second == 0) perAddress_.erase(it);
  server_.OnDisconnect(id);
}

void EnetServerHost::Send(std::span<const PeerId> to, Channel channel, std::span<const uint8_t> bytes) {
  // State traffic goes unreliable, where a lost message is not sent again; the other channels are
  // reliable.
  uint32_t flags = channel == Channel::State ? 0 : ENET_PACKET_FLAG_RELIABLE;
  ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
  if (!packet) return;
  for (PeerId id : to) {
    auto it = peers_.find(id);
    if (it != peers_.end()) enet_peer_send(it->second, uint8_t(channel), packet);
  }
  // All recipients share one packet, and ENet counts a reference for each queued send. Zero means
  // no peer took it, so it is still ours to free.
  if (packet->referenceCount == 0) enet_packet_destroy(packet);
}

void EnetServerHost::Disconnect(PeerId peer, RefuseReason reason) {
  auto it = peers_.find(peer);
  // Lets data already queued go out before closing. The peer stays in peers_ until its disconnect
  // event reaches Forget.
  if (it != peers_.end()) enet_peer_disconnect_later(it->second, uint32_t(reason));
}

void EnetServerHost::Shutdown() {
  if (!host_) return;
  server_.CloseAll(RefuseReason::Shutdown);
  // Keeps servicing so the close messages can go out and be answered, leaving early once peers_ is
  // empty; a silent client holds it up for about 300 ms at most.
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
  while (!peers_.empty() && std::chrono::steady_clock::now() < until) ServiceOnce(10);
}

std::string EnetServerHost::Report() {
  // The round-trip samples are rebuilt from the peers connected now, so those of departed peers do
  // not linger in the report.
  server_.Metrics().ClearRttSamples();
  for (auto& [id, peer] : peers_) server_.Metrics().SampleRttMillis(peer->roundTripTime);
  ServerGauges g = server_.Gauges();
  return server_.Metrics().Report(g);
}

}  // namespace arena::server
