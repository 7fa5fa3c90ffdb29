/*
 * Simulates the links between client endpoints and a room server with one queue ordered by due
 * time, then by sequence number. Endpoints and the server put datagrams in; Advance takes out what
 * is due, moves the clock to that moment and hands each one to the server or to an endpoint's
 * inbox, where Poll finds it. Connecting takes a trip each way, because the client counts as
 * connected only when the acknowledgement arrives. Network and endpoints hold raw pointers to each
 * other, which their destructors clear.
 */
#include "server/LoopbackNetwork.h"

namespace arena::server {

using namespace arena::net;

// The client side of one in-memory connection.
class LoopbackNetwork::Endpoint final : public ClientTransport {
 public:
  Endpoint(LoopbackNetwork& net, PeerId id) : net_(&net), id_(id) { net.endpoints_[id] = this; }
  ~Endpoint() override {
    if (!net_) return;
    // Messages still in outbox_ are dropped here, whereas Disconnect() flushes them first.
    if (state_ == State::Connected || state_ == State::Connecting) Enqueue(Kind::Disconnect, Channel::Control, {});
    net_->endpoints_.erase(id_);
  }

  bool Connect(const std::string&, uint16_t) override {
    if (state_ != State::Idle) return false;
    state_ = State::Connecting;
    Enqueue(Kind::Connect, Channel::Control, {});
    return true;
  }
  void Send(Channel channel, std::span<const uint8_t> bytes) override {
    if (state_ != State::Connected) return;
    outbox_.push_back({channel, std::vector<uint8_t>(bytes.begin(), bytes.end())});
  }
  void Flush() override {
    for (auto& [channel, bytes] : outbox_) {
      // Loss is drawn once per message at flush time, so a lost message does not enter the queue
      // at all.
      if (!net_->Lost(channel)) Enqueue(Kind::Data, channel, std::move(bytes));
    }
    outbox_.clear();
  }
  bool Poll(Event& out) override {
    if (inbox_.empty()) return false;
    out = std::move(inbox_.front());
    inbox_.pop_front();
    return true;
  }
  void Disconnect() override {
    if (state_ != State::Connected && state_ != State::Connecting) return;
    // Flushing first gives the pending messages lower sequence numbers than the disconnect at the
    // same due time, so the server gets them before the close.
    Flush();
    state_ = State::Closing;
    Enqueue(Kind::Disconnect, Channel::Control, {});
  }
  uint32_t RoundTripMs() const override { return net_ ? 2 * net_->options_.latencyMs : 0; }
  std::unique_ptr<ClientTransport> Fresh() const override { return net_ ? net_->NewTransport() : nullptr; }
  PeerId Id() const { return id_; }


  // Called by the network when a datagram for this endpoint is due.
  void Receive(Datagram& d) {
    Event e;
    if (d.kind == Kind::Connect) {
      // An acknowledgement that arrives after the client began closing is ignored, so it cannot
      // bring the endpoint back to Connected.
      if (state_ != State::Connecting) return;
      state_ = State::Connected;
      e.type = Event::Type::Connected;
    } else if (d.kind == Kind::Disconnect) {
      // A close by the server sends two disconnects this way, the notice itself and later the
      // acknowledgement from Deliver. The second finds Closed and adds no event.
      if (state_ == State::Closed) return;
      state_ = State::Closed;
      e.type = Event::Type::Disconnected;
      e.reason = d.reason;
      e.timedOut = d.timedOut;
    } else {
      // Closing still accepts data, so messages already on their way are received until the
      // disconnect arrives.
      if (state_ != State::Connected && state_ != State::Closing) return;
      e.type = Event::Type::Received;
      e.channel = d.channel;
      e.data = std::move(d.bytes);
    }
    inbox_.push_back(std::move(e));
  }
  void Detach() { net_ = nullptr; }

 private:
  enum class State { Idle, Connecting, Connected, Closing, Closed };
  void Enqueue(Kind kind, Channel channel, std::vector<uint8_t> bytes) {
    Datagram d;
    d.toServer = true;
    d.kind = kind;
    d.peer = id_;
    d.channel = channel;
    d.bytes = std::move(bytes);
    net_->Enqueue(std::move(d));
  }

  LoopbackNetwork* net_;
  PeerId id_;
  State state_ = State::Idle;
  std::vector<std::pair<Channel, std::vector<uint8_t>>> outbox_;
  std::deque<Event> inbox_;
};

LoopbackNetwork::LoopbackNetwork(Options options)
    : options_(options), server_(*this, options.server), rng_(options.seed) {}

LoopbackNetwork::~LoopbackNetwork() {
  // An endpoint that is still alive gets a null back pointer, so its destructor does not reach
  // into the destroyed map.
  for (auto& [id, ep] : endpoints_) ep->Detach();
}

std::unique_ptr<ClientTransport> LoopbackNetwork::NewTransport() {
  return std::make_unique<Endpoint>(*this, nextPeer_++);
}

bool LoopbackNetwork::Cut(ClientTransport* transport, uint32_t clientNoticesAfterMs, uint32_t serverNoticesAfterMs) {
  auto* ep = dynamic_cast<Endpoint*>(transport);
  if (!ep || !endpoints_.count(ep->Id())) return false;
  const PeerId id = ep->Id();
  for (auto it = queue_.begin(); it != queue_.end();) {
    if (it->second.peer == id && it->second.kind == Kind::Data)
      it = queue_.erase(it);
    else
      ++it;
  }
  cut_.insert(id);
  Datagram lost;
  lost.toServer = false;
  lost.kind = Kind::Disconnect;
  lost.peer = id;
  lost.timedOut = true;
  // Both notices go straight into queue_, because Enqueue would drop the client's one now that the
  // peer is in cut_, and would use latencyMs as the delay. Cut at 100 with delays of 200 and 500
  // tells the client at 300 and the server at 600.
  queue_.emplace(std::make_pair(nowMs_ + clientNoticesAfterMs, nextSeq_++), std::move(lost));
  Datagram gone;
  gone.toServer = true;
  gone.kind = Kind::Disconnect;
  gone.peer = id;
  queue_.emplace(std::make_pair(nowMs_ + serverNoticesAfterMs, nextSeq_++), std::move(gone));
  return true;
}

void LoopbackNetwork::Enqueue(Datagram d) {
  if ((d.kind == Kind::Data || !d.toServer) && cut_.count(d.peer)) return;  // a dead link carries nothing
  // The sequence number breaks ties between equal due times, so datagrams queued in the same
  // millisecond with the same latency arrive in send order.
  queue_.emplace(std::make_pair(nowMs_ + options_.latencyMs, nextSeq_++), std::move(d));
}

bool LoopbackNetwork::Lost(Channel channel) {
  // Returning before the draw leaves the generator untouched for other channels and lossless runs,
  // so the seeded loss pattern depends only on state messages.
  if (channel != Channel::State || options_.stateLoss <= 0) return false;
  return std::uniform_real_distribution<double>(0, 1)(rng_) < options_.stateLoss;
}

void LoopbackNetwork::Advance(uint32_t ms) {
  uint64_t target = nowMs_ + ms;
  // The queue is looked at afresh on each turn, so replies that fall due by the target arrive in
  // the same call. With 5 ms latency, a connect queued at 0 reaches the server at 5 and its
  // acknowledgement the client at 10, both within Advance(20).
  while (!queue_.empty() && queue_.begin()->first.first <= target) {
    // The node leaves the queue before delivery, so the datagram stays valid while handlers add or
    // erase entries.
    auto node = queue_.extract(queue_.begin());
    nowMs_ = std::max(nowMs_, node.key().first);
    Deliver(node.mapped());
  }
  nowMs_ = target;
  server_.Tick(nowMs_);
}

void LoopbackNetwork::Deliver(Datagram& d) {
  if (!d.toServer) {
    auto it = endpoints_.find(d.peer);
    if (it != endpoints_.end()) it->second->Receive(d);
    return;
  }
  switch (d.kind) {
    case Kind::Connect: {
      // The server hears nothing of this attempt; the client gets a timed-out disconnect after one
      // more trip.
      if (!reachable_) {
        Datagram none;
        none.toServer = false;
        none.kind = Kind::Disconnect;
        none.peer = d.peer;
        none.timedOut = true;
        Enqueue(std::move(none));
        break;
      }
      server_.OnConnect(d.peer, nowMs_);
      Datagram ack;
      ack.toServer = false;
      ack.kind = Kind::Connect;
      ack.peer = d.peer;
      Enqueue(std::move(ack));
      break;
    }
    case Kind::Data: server_.OnReceive(d.peer, d.bytes, nowMs_); break;
    case Kind::Disconnect: {
      // OnDisconnect takes no time, so the server is first told the moment of delivery; otherwise
      // it could still hold the time of an earlier call.
      server_.Tick(nowMs_);
      server_.OnDisconnect(d.peer);
      Datagram ack;
      ack.toServer = false;
      ack.kind = Kind::Disconnect;
      ack.peer = d.peer;
      Enqueue(std::move(ack));
      break;
    }
  }
}

void LoopbackNetwork::Send(std::span<const PeerId> to, Channel channel, std::span<const uint8_t> bytes) {
  for (PeerId peer : to) {
    // Loss is drawn for each recipient separately, so one state message can reach some peers and
    // miss others.
    if (Lost(channel)) continue;
    Datagram d;
    d.toServer = false;
    d.kind = Kind::Data;
    d.peer = peer;
    d.channel = channel;
    d.bytes.assign(bytes.begin(), bytes.end());
    Enqueue(std::move(d));
  }
}

// The client learns of the close after what was queued for it; the server forgets the peer
// when the close completes (one more trip), as a graceful ENet disconnect does.
void LoopbackNetwork::Disconnect(PeerId peer, RefuseReason reason) {
  Datagram d;
  d.toServer = false;
  d.kind = Kind::Disconnect;
  d.peer = peer;
  d.reason = uint32_t(reason);
  Enqueue(std::move(d));
  Datagram done;
  done.toServer = true;
  done.kind = Kind::Disconnect;
  done.peer = peer;
  // Queued directly because Enqueue would allow for one trip only: at 5 ms latency the client
  // hears after 5 ms and the server after 10.
  queue_.emplace(std::make_pair(nowMs_ + 2 * uint64_t(options_.latencyMs), nextSeq_++), std::move(done));
}

}  // namespace arena::server
