#pragma once
// The game's one connection to the room service for a whole run: the client, how it reaches
// a room server (given by the program: the game finds or starts one, a test connects to its
// in-memory server), and the engine service that brings network notifications, calls and
// instantiations into the scene. Created by the program at start, in the world it serves
// (Current() is the current world's session); nothing connects until the game asks (the
// online scene's matchmaking calls Connect).
#include <functional>
#include <memory>
#include <string>

#include "platform/net/NetClient.h"
#include "platform/net/NetworkService.h"

namespace arena {

class NetSession {
 public:
  // Connects the client to a room server; `note` says what was done or why it failed.
  using ConnectFunction = std::function<net::NetClient::Status(net::NetClient& client, std::string& note)>;

  // server: "HOST:PORT" from the command line, or empty for the local default (as shown).
  // clock: the client's clock (empty: the steady clock; tests pass their network's clock).
  NetSession(std::string server, std::string gameVersion, ConnectFunction connect, net::NetClient::Clock clock = {});
  ~NetSession();
  NetSession(const NetSession&) = delete;
  NetSession& operator=(const NetSession&) = delete;

  static NetSession* Current();

  net::NetClient& Client() { return client_; }
  NetworkService& Service() { return *service_; }
  // Connects through the program's connect function; `note` tells what was done or why it
  // failed (no function: NotConnected).
  net::NetClient::Status Connect(std::string& note);
  const std::string& Server() const { return server_; }

 private:
  std::string server_;
  net::NetClient client_;
  ConnectFunction connect_;
  std::unique_ptr<NetworkService> service_;
};

}  // namespace arena
