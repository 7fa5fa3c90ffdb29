/*
 * Builds complete headless game clients and drives them in lockstep against an in-memory server.
 * Static calls such as Scene, Prefs and Random reach whichever client's world is current, so
 * client code switches worlds before using them. Each step runs one frame per client in the order
 * they were added, then advances the network clock; messages and timeouts therefore depend on
 * stepping, not on real time.
 */
#include "tests/support/GameClients.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include <gtest/gtest.h>

#include "content/Content.h"
#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/prefs/Prefs.h"

namespace arena::test {

GameClient::GameClient(server::LoopbackNetwork& network, const Options& options) : options_(options) {
  std::string error;
  store_ = PrefsStore::Open(options_.dataDir, &error);
  if (!store_) throw std::runtime_error("cannot open the preferences in " + options_.dataDir + ": " + error);
  engine_ = std::make_unique<Engine>();  // its world is current from here on
  // Both static calls land in the world the new engine has just made current, so they must follow
  // its construction.
  Prefs::Install(store_.get());
  Random::SetSeed(options_.seed);
  prefsService_ = std::make_unique<PrefsService>(*store_);
  engine_->AddService(prefsService_.get());

  arena::Options game;
  game.headless = true;
  PlatformServices::NetworkHooks hooks;
  // The network is captured by reference and must outlive this client. Each connection attempt
  // gets a transport of its own.
  hooks.connect = [&network](net::NetClient& client, std::string& note) {
    note = "connecting to the in-memory server";
    return client.Connect(network.NewTransport(), "loopback", 0);
  };
  hooks.clock = network.Clock();
  platform_ = std::make_unique<PlatformServices>();
  int exitCode = 0;
  if (!platform_->Create(*engine_, game, &error, &exitCode, std::move(hooks)))
    throw std::runtime_error("cannot create the platform services: " + error);
  net::NetClient::Settings settings = Client().GetSettings();
  settings.nickname = options_.nickname;
  Client().SetSettings(settings);
  if (options_.content) RegisterContent();
}

GameClient::~GameClient() {
  MakeCurrent();
  // Nodes go first, while the services and preferences they may use still exist.
  Scene::DestroyEverything();
  engine_->RemoveService(prefsService_.get());
  store_->CommitDurable();
  platform_.reset();  // the network session disconnects here
  engine_.reset();
  prefsService_.reset();
  store_.reset();  // uninstalls itself
}

net::NetClient::Status GameClient::Connect() {
  MakeCurrent();
  std::string note;
  return Session().Connect(note);
}

void GameClient::LoadScene(const std::string& name) {
  ARENA_ASSERT(Scene::HasScene(name) || !engine_, "no scene of that name");
  engine_->LoadSceneNow(name);
}

namespace {
std::string MakeFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "arena-clients-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so the string returned is the real folder name.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
  return pattern;
}
}  // namespace

GameClients::GameClients(Options options)
    : options_(std::move(options)), folder_(MakeFolder()), network_(options_.network) {}

GameClients::~GameClients() {
  // Seeds must be read before the clients are destroyed, since each lives in its client's world.
  if (::testing::Test::HasFailure())
    for (auto& c : clients_)
      std::printf("[  SEED    ] client %s: random seed %llu\n", c->Nickname().c_str(),
                  static_cast<unsigned long long>(c->With([] { return Random::Seed(); })));
  // Clients go in reverse order, before the network they talk to.
  while (!clients_.empty()) clients_.pop_back();
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

GameClient& GameClients::Add(const std::string& nickname) {
  GameClient::Options o;
  o.nickname = nickname;
  // The index keeps folders distinct even for equal nicknames: Ann then Bob gives 0-Ann and 1-Bob.
  o.dataDir = folder_ + "/" + std::to_string(clients_.size()) + "-" + nickname;
  o.content = options_.content;
  o.seed = options_.seed + clients_.size();
  clients_.push_back(std::make_unique<GameClient>(network_, o));
  return *clients_.back();
}

void GameClients::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    for (auto& c : clients_) c->Frame(options_.frameTime);
    pendingMs_ += options_.frameTime * 1000.0;
    // The clock takes whole milliseconds, so the fraction carries over: at 1/60 s the first three
    // frames advance 16, 17 and 17 ms, 50 in all.
    const auto ms = static_cast<uint32_t>(pendingMs_);
    pendingMs_ -= ms;
    network_.Advance(ms);
  }
}

bool GameClients::Until(const std::function<bool()>& done, int limit) {
  for (int i = 0; i < limit; ++i) {
    if (done()) return true;
    Step();
  }
  // Sees the effect of the last step; with a limit of 0 it is the only check.
  return done();
}

}  // namespace arena::test
