#pragma once
// The game's one connection to the room service for a whole run: the client, the connector
// that finds (or starts) a room server, and the engine service that brings network
// notifications, calls and instantiations into the scene. Created by the program at start;
// nothing connects until the game asks (the online scene's matchmaking calls Connect).
#include <memory>
#include <string>

#include "platform/net/NetClient.h"
#include "platform/net/NetConnector.h"
#include "platform/net/NetworkService.h"

namespace arena {

class NetSession {
 public:
  // server: "HOST:PORT" from the command line, or empty for the local default.
  explicit NetSession(std::string server, std::string gameVersion);
  ~NetSession();
  NetSession(const NetSession&) = delete;
  NetSession& operator=(const NetSession&) = delete;

  static NetSession* Current();

  net::NetClient& Client() { return client_; }
  NetworkService& Service() { return *service_; }
  // Connects as the command line says; `note` tells what was done or why it failed.
  net::NetClient::Status Connect(std::string& note);
  const std::string& Server() const { return server_; }

 private:
  std::string server_;
  net::NetClient client_;
  net::NetConnector connector_;
  std::unique_ptr<NetworkService> service_;
};

}  // namespace arena
