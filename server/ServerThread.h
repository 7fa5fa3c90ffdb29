#pragma once
// An EnetServerHost running on its own thread: how the game embeds the room server. Start()
// binds on the calling thread (so a taken port is reported at once), then the thread services
// the host until Stop() or destruction.
#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "server/EnetServerHost.h"

namespace arena::server {

class ServerThread {
 public:
  ServerThread() = default;
  ~ServerThread() { Stop(); }
  ServerThread(const ServerThread&) = delete;
  ServerThread& operator=(const ServerThread&) = delete;

  bool Start(EnetServerHost::Options options, std::string& error);
  void Stop();
  bool Running() const { return thread_.joinable(); }
  uint16_t Port() const { return port_; }

 private:
  std::unique_ptr<EnetServerHost> host_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  uint16_t port_ = 0;
};

}  // namespace arena::server
