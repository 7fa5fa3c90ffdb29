/*
 * Chooses the room server and starts the client's connection to it. Connect uses a named server as
 * given; without one it probes the loopback port and starts the embedded server if nothing
 * answers. Either way the client gets a new transport, and the note tells which path was taken.
 */
#include "app/NetConnector.h"

#include <enet/enet.h>

#include <charconv>
#include <chrono>
#include <memory>

#include "platform/net/ConnectChallenge.h"
#include "platform/net/EnetClientTransport.h"
#include "platform/net/EnetLibrary.h"

namespace arena::net {

// The port must be digits to the very end: from_chars takes no sign or leading space, and
// "host:70000" fails on the range. Host and port are written only on success.
bool NetConnector::ParseHostPort(const std::string& text, std::string& host, uint16_t& port, std::string& error) {
  size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size()) {
    error = "expected HOST:PORT, got \"" + text + "\"";
    return false;
  }
  unsigned value = 0;
  const char* begin = text.data() + colon + 1;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(begin, end, value);
  if (ec != std::errc() || ptr != end || value == 0 || value > 65535) {
    error = "bad port in \"" + text + "\"";
    return false;
  }
  host = text.substr(0, colon);
  port = uint16_t(value);
  return true;
}

// A server answers the connect challenge's cookie request; no connection (and no slot) is made.
bool NetConnector::Probe(const std::string& host, uint16_t port, uint32_t timeoutMs) {
  EnsureEnetInitialized();
  ENetAddress address{};
  if (enet_address_set_host(&address, host.c_str()) != 0) return false;
  // A null address makes a host that does not listen; it has room for one peer and no bandwidth
  // limit. It must be destroyed whether or not an answer came.
  ENetHost* probe = enet_host_create(nullptr, 1, kChannelCount, 0, 0);
  if (!probe) return false;
  uint32_t cookie = 0;
  bool answered = ConnectChallenge::FetchCookie(probe, address.host, port, timeoutMs, cookie);
  enet_host_destroy(probe);
  return answered;
}

NetClient::Status NetConnector::Connect(NetClient& client, const Options& options, std::string& note) {
  std::string host = "127.0.0.1";
  uint16_t port = options.defaultPort;
  // A named server gets no probe and no embedded fallback.
  if (!options.server.empty()) {
    if (!ParseHostPort(options.server, host, port, note)) return NetClient::Status::InvalidArgument;
    note = "connecting to " + options.server;
    return client.Connect(std::make_unique<EnetClientTransport>(), host, port);
  }
  note = "connecting to " + host + ":" + std::to_string(port);
  // The running check comes first, so a reconnect to our own server skips the wait of the probe.
  if (!embedded_.Running() && !Probe(host, port, options.probeTimeoutMs)) {
    server::EnetServerHost::Options serverOptions;
    serverOptions.bind = host;
    serverOptions.port = port;
    std::string error;
    if (embedded_.Start(serverOptions, error)) {
      note = "no server answered; started the embedded server on " + host + ":" + std::to_string(port);
    } else {
      // Another local instance took the port between the probe and now: join it.
      note = "connecting to " + host + ":" + std::to_string(port) + " (" + error + ")";
    }
  }
  return client.Connect(std::make_unique<EnetClientTransport>(), host, port);
}

}  // namespace arena::net
