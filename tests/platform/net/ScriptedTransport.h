/*
 * The test and the transport share one link: the test queues events in incoming and inspects sent,
 * while the transport pops events from the front and records what the client sends. Nothing
 * happens by itself. Connect merely returns true, so the client hears of a connection only after
 * the test calls Connected.
 */
#pragma once
// A ClientTransport whose "server" is the test: it hands the client whatever messages the
// test queues (any bytes, any sender stamp), as a faulty or hostile server could.
#include <deque>
#include <memory>

#include "platform/net/ClientTransport.h"
#include "platform/net/NetCodec.h"
#include "platform/net/NetLimits.h"

namespace arena::test {

struct ScriptedLink {
  std::deque<net::ClientTransport::Event> incoming;
  std::vector<std::vector<uint8_t>> sent;

  void Connected() {
    net::ClientTransport::Event e;
    e.type = net::ClientTransport::Event::Type::Connected;
    incoming.push_back(e);
  }
  void Bytes(std::vector<uint8_t> bytes, net::Channel channel = net::Channel::Room) {
    net::ClientTransport::Event e;
    e.type = net::ClientTransport::Event::Type::Received;
    e.channel = channel;
    e.data = std::move(bytes);
    incoming.push_back(std::move(e));
  }
  template <class M>
  void Message(const M& m, net::Channel channel = net::Channel::Room) {
    std::vector<uint8_t> bytes;
    net::NetCodec::Encode(m, bytes, net::kMaxServerMessageBytes);
    Bytes(std::move(bytes), channel);
  }
  void Closed(uint32_t reason = 0, bool timedOut = false) {
    net::ClientTransport::Event e;
    e.type = net::ClientTransport::Event::Type::Disconnected;
    e.reason = reason;
    e.timedOut = timedOut;
    incoming.push_back(e);
  }
};

class ScriptedTransport final : public net::ClientTransport {
 public:
  explicit ScriptedTransport(std::shared_ptr<ScriptedLink> link) : link_(std::move(link)) {}
  bool Connect(const std::string&, uint16_t) override { return true; }
  // The bytes are copied because the span does not own them, and the channel is not recorded.
  void Send(net::Channel, std::span<const uint8_t> bytes) override {
    link_->sent.emplace_back(bytes.begin(), bytes.end());
  }
  void Flush() override {}
  // Hands out one event per call, oldest first. With an empty queue it returns false and leaves
  // out untouched.
  bool Poll(Event& out) override {
    if (link_->incoming.empty()) return false;
    out = std::move(link_->incoming.front());
    link_->incoming.pop_front();
    return true;
  }
  // The closing event goes behind whatever is still queued, so the client polls those earlier
  // events first.
  void Disconnect() override { link_->Closed(); }
  uint32_t RoundTripMs() const override { return 0; }

 private:
  std::shared_ptr<ScriptedLink> link_;
};

}  // namespace arena::test
