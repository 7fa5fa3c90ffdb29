#pragma once
// Where the online components of a scene find the networking client: the engine's network
// service (the program's one NetSession provides it; tests add their own). Every online
// component of network/ reaches the client only through these two calls.
#include <functional>
#include <string>

#include "platform/net/NetClient.h"

namespace arena {

class NetworkService;

namespace online {

NetworkService* Service();
// nullptr when the program runs without a network service.
net::NetClient* Client();
// Asks the program's session to connect (the --server address, else the local default with
// the embedded server). `note` says what was done or why it failed.
net::NetClient::Status Connect(std::string& note);
// Tests replace how Connect reaches a server (an in-process loopback server, say); an empty
// function restores the session's own way.
using Connector = std::function<net::NetClient::Status(net::NetClient&, std::string&)>;
void SetConnector(Connector connector);

}  // namespace online
}  // namespace arena
