/*
 * Ties the client, the service acting as its object factory and the connect function to one
 * lifetime, and becomes the world's session only if none is set there yet.
 */
#include "platform/net/NetSession.h"

#include "platform/core/World.h"

namespace arena {

NetSession::NetSession(std::string server, std::string gameVersion, ConnectFunction connect,
                       net::NetClient::Clock clock)
    : server_(std::move(server)), client_(std::move(clock)), connect_(std::move(connect)) {
  client_.SetGameVersion(gameVersion);
  service_ = std::make_unique<NetworkService>(client_);
  if (!World::Current().Find<NetSession>()) World::Current().Set<NetSession>(this);
}

NetSession::~NetSession() {
  World::ClearEverywhere<NetSession>(this);
  // Disconnects while service_ still exists, as it is the client's object factory until its
  // destructor withdraws it.
  client_.Disconnect();
  service_.reset();
}

NetSession* NetSession::Current() { return World::Current().Find<NetSession>(); }

net::NetClient::Status NetSession::Connect(std::string& note) {
  if (!connect_) {
    note = "this program has no way to reach a room server";
    return net::NetClient::Status::NotConnected;
  }
  return connect_(client_, note);
}

}  // namespace arena
