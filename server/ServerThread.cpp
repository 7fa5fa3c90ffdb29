/*
 * Runs an EnetServerHost on a worker thread between Start and Stop. After a successful Start only
 * the worker services the host, and it also shuts it down once it sees stop_. Stop joins before
 * freeing the host, because the worker uses host_ until its last step.
 */
#include "server/ServerThread.h"

namespace arena::server {

bool ServerThread::Start(EnetServerHost::Options options, std::string& error) {
  if (Running()) {
    error = "already running";
    return false;
  }
  host_ = std::make_unique<EnetServerHost>(std::move(options));
  if (!host_->Start(error)) {
    host_.reset();
    return false;
  }
  // Copied before the thread exists, so Port() never has to touch the host while the worker is
  // using it.
  port_ = host_->Port();
  stop_ = false;
  thread_ = std::thread([this] {
    while (!stop_.load(std::memory_order_relaxed)) host_->ServiceOnce(5);
    host_->Shutdown();
  });
  return true;
}

void ServerThread::Stop() {
  if (!thread_.joinable()) return;
  stop_ = true;
  thread_.join();
  host_.reset();
}

}  // namespace arena::server
