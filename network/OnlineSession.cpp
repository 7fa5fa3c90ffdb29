/*
 * Looks up the service and session afresh on each call, so callers need not keep a pointer.
 */
#include "network/OnlineSession.h"

#include "platform/net/NetSession.h"
#include "platform/net/NetworkService.h"

namespace arena::online {

NetworkService* Service() { return NetworkService::Main(); }

net::NetClient* Client() {
  NetworkService* service = Service();
  return service ? &service->Client() : nullptr;
}

net::NetClient::Status Connect(std::string& note) {
  // A session of another service is refused, so connecting acts on the client Client() returns.
  if (NetSession* session = NetSession::Current(); session && &session->Service() == Service())
    return session->Connect(note);
  note = "no network session to connect with";
  return net::NetClient::Status::NotConnected;
}

}  // namespace arena::online
