#pragma once
// Several game clients in one test process: each GameClient is a whole headless game (its own
// Engine and World, the platform services the game creates, its saved preferences in a folder
// of its own, the game's content) whose network session reaches the in-memory room server of
// the harness. GameClients::Step runs one frame of every client in turn and then moves the
// network's clock on by the same time, so messages travel between frames the way they do
// between processes. Nothing is shared between clients but the server.
//
//   GameClients game;
//   GameClient& a = game.Add("Ann");
//   GameClient& b = game.Add("Bob");
//   a.MakeCurrent();  Prefs::SetInt("Money", 5);   // static calls reach the current client
//   game.Step(30);                                   // 30 frames of both, network in between
//   game.Until([&] { return a.Client().InRoom() && b.Client().InRoom(); });
//
// After Step the last client's world is current: call MakeCurrent() (or use With()) before
// reading a client's scene, preferences or singletons.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/PlatformServices.h"
#include "app/PrefsService.h"
#include "platform/core/Engine.h"
#include "platform/core/World.h"
#include "platform/net/NetSession.h"
#include "platform/prefs/PrefsStore.h"
#include "server/LoopbackNetwork.h"

namespace arena::test {

class GameClient {
 public:
  struct Options {
    std::string nickname;
    std::string dataDir;  // its saved preferences (created when missing)
    bool content = true;  // register the game's scenes and templates
    uint64_t seed = 1;
  };
  GameClient(server::LoopbackNetwork& network, const Options& options);
  ~GameClient();
  GameClient(const GameClient&) = delete;
  GameClient& operator=(const GameClient&) = delete;

  const std::string& Nickname() const { return options_.nickname; }
  const std::string& DataDir() const { return options_.dataDir; }
  Engine& GetEngine() { return *engine_; }
  World& GetWorld() { return engine_->GetWorld(); }
  NetSession& Session() { return *platform_->Network(); }
  net::NetClient& Client() { return Session().Client(); }
  NetworkService& Network() { return Session().Service(); }
  PrefsStore& Store() { return *store_; }

  // Makes this client's world current: Scene, Prefs, Time, X::Instance then reach it.
  void MakeCurrent() { engine_->MakeCurrent(); }
  // Runs `f` with this client's world current and returns its result.
  template <class F>
  auto With(F&& f) {
    MakeCurrent();
    return f();
  }
  // Connects the session to the harness's server (what the game's matchmaking does first).
  net::NetClient::Status Connect();
  // Loads a scene now, in this client's world.
  void LoadScene(const std::string& name);
  void Frame(float deltaTime) { engine_->RunFrame(deltaTime); }

 private:
  Options options_;
  std::unique_ptr<PrefsStore> store_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<PrefsService> prefsService_;
  std::unique_ptr<PlatformServices> platform_;
};

class GameClients {
 public:
  struct Options {
    server::LoopbackNetwork::Options network;
    float frameTime = 1.0f / 60.0f;
    bool content = true;  // every client registers the game's content
    uint64_t seed = 1;    // client k draws from seed + k
  };
  GameClients() : GameClients(Options{}) {}
  explicit GameClients(Options options);
  ~GameClients();

  // A new client named `nickname`, its preferences in a fresh folder under the harness's
  // temporary folder (removed with the harness).
  GameClient& Add(const std::string& nickname);
  GameClient& operator[](size_t i) { return *clients_[i]; }
  size_t Count() const { return clients_.size(); }
  server::LoopbackNetwork& Network() { return network_; }
  const std::string& Folder() const { return folder_; }
  float FrameTime() const { return options_.frameTime; }

  // `frames` frames: each client runs one frame in turn, then the network moves on.
  void Step(int frames = 1);
  // Steps until `done` holds (checked before each frame, at most `limit` frames).
  bool Until(const std::function<bool()>& done, int limit = 600);

 private:
  Options options_;
  std::string folder_;
  server::LoopbackNetwork network_;
  std::vector<std::unique_ptr<GameClient>> clients_;
  double pendingMs_ = 0;
};

}  // namespace arena::test
