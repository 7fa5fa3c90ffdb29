#include "platform/net/NetSession.h"

namespace arena {
namespace {
NetSession* current = nullptr;
}

NetSession::NetSession(std::string server, std::string gameVersion) : server_(std::move(server)) {
  client_.SetGameVersion(gameVersion);
  service_ = std::make_unique<NetworkService>(client_);
  if (!current) current = this;
}

NetSession::~NetSession() {
  if (current == this) current = nullptr;
  client_.Disconnect();
  service_.reset();
  connector_.StopEmbedded();
}

NetSession* NetSession::Current() { return current; }

net::NetClient::Status NetSession::Connect(std::string& note) {
  net::NetConnector::Options options;
  options.server = server_;
  return connector_.Connect(client_, options, note);
}

}  // namespace arena
