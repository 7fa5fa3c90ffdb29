#pragma once
// Where the online components of a scene find the networking client: the current world's
// network service and session (the program creates one; a test harness creates one per game
// client). Every online component of network/ reaches the client only through these calls.
#include <string>

#include "platform/net/NetClient.h"

namespace arena {

class NetworkService;

namespace online {

NetworkService* Service();
// nullptr when the world runs without a network service.
net::NetClient* Client();
// Asks the session to connect (the program: the --server address, else the local default
// with the embedded server; a test: its in-memory server). `note` says what was done.
net::NetClient::Status Connect(std::string& note);

}  // namespace online
}  // namespace arena
