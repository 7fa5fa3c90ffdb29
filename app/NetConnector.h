#pragma once
// How the game reaches a room server: the one named on the command line (--server HOST:PORT),
// otherwise the loopback default port; when nothing answers there, the same room server is
// started inside this process (its own thread) on that loopback port and the client connects
// to it, so a second local instance of the game joins the first one's rooms. The embedded
// server lives as long as this connector and listens on loopback only. The program wires it
// into its NetSession (platform/net knows nothing of the server).
#include <cstdint>
#include <string>

#include "platform/net/NetClient.h"
#include "platform/net/NetLimits.h"
#include "server/ServerThread.h"

namespace arena::net {

class NetConnector {
 public:
  struct Options {
    std::string server;  // "HOST:PORT"; empty = loopback default with the embedded fallback
    uint16_t defaultPort = kDefaultPort;
    uint32_t probeTimeoutMs = 300;
  };

  // Splits "HOST:PORT"; false with a message when malformed.
  static bool ParseHostPort(const std::string& text, std::string& host, uint16_t& port, std::string& error);
  // True when a room server answers at host:port within timeoutMs (blocks that long at most).
  static bool Probe(const std::string& host, uint16_t port, uint32_t timeoutMs);

  // Connects `client` as described above. `note` says what was done ("connecting to ...",
  // "started the embedded server on ..."), or why nothing could be done.
  NetClient::Status Connect(NetClient& client, const Options& options, std::string& note);
  bool EmbeddedRunning() const { return embedded_.Running(); }
  void StopEmbedded() { embedded_.Stop(); }

 private:
  server::ServerThread embedded_;
};

}  // namespace arena::net
