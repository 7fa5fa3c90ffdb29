#pragma once
// Creates the engine services of every platform layer for one run of the game, in one
// place: window and renderer, input, physics, navigation, animation, audio, interface,
// network client, ads. Each layer has its own section in PlatformServices.cpp.
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/CommandLine.h"
#include "app/NetConnector.h"
#include "platform/core/Engine.h"
#include "platform/net/NetSession.h"
#include "platform/render/RenderService.h"

namespace arena {

// The version string peers must share to meet in a room.
inline constexpr const char* kGameVersion = "arena-1.0";

class PlatformServices {
 public:
  // Returns false with *error and *exitCode set when a required service cannot start
  // (no OpenGL ES 3.0 context for a windowed run, say).
  // How the network client reaches a room server. Empty: the command line's --server, else
  // the loopback default, starting the embedded server when nothing answers there.
  struct NetworkHooks {
    NetSession::ConnectFunction connect;
    net::NetClient::Clock clock;
  };
  bool Create(Engine& engine, const Options& options, std::string* error, int* exitCode, NetworkHooks network = {});
  // With openWindowLater set before Create, a windowed Create leaves the window opening on
  // a worker thread, and OpenWindow (before the first frame, after work that makes no SDL
  // call, such as building the first scene) waits for it and adds the renderer. Same
  // results as Create; nothing to do for headless runs.
  bool openWindowLater = false;
  bool OpenWindow(std::string* error, int* exitCode);
  NetSession* Network() const { return network_.get(); }
  // Work at the end of a run (the --screenshot picture).
  void Finish(const Options& options);
  ~PlatformServices();

 private:
  Engine* engine_ = nullptr;
  std::vector<std::unique_ptr<EngineService>> services_;
  std::unique_ptr<RenderService::PendingWindow> pendingWindow_;
  bool keepFramePixels_ = false;
  std::thread interfaceAssets_;          // draws the icon atlas and loads the fonts while the window opens
  net::NetConnector connector_;          // finds a room server, or starts the embedded one
  std::shared_ptr<NetSession> network_;  // the room-service connection (goes before the connector)
  void Add(Engine& engine, std::unique_ptr<EngineService> service);
};

}  // namespace arena
