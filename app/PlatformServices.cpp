#include "app/PlatformServices.h"

#include "platform/ads/AdsService.h"
#include "platform/anim/AnimationService.h"
#include "platform/audio/AudioService.h"
#include "platform/core/DebugDraw.h"
#include "platform/core/Log.h"
#include "platform/core/NodeAutomation.h"
#include "platform/core/Screen.h"
#include "platform/fx/ParticleService.h"
#include "platform/input/InputService.h"
#include "platform/nav/NavigationWorld.h"
#include "platform/net/NetSession.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderService.h"
#include "platform/ui/Font.h"
#include "platform/ui/IconAtlas.h"
#include "platform/ui/UiAutomation.h"
#include "platform/ui/UiService.h"

namespace arena {

void PlatformServices::Add(Engine& engine, std::unique_ptr<EngineService> service) {
  engine.AddService(service.get());
  services_.push_back(std::move(service));
}

PlatformServices::~PlatformServices() {
  if (interfaceAssets_.joinable()) interfaceAssets_.join();
  if (engine_) {
    for (auto& s : services_) engine_->RemoveService(s.get());
    if (network_) engine_->RemoveService(&network_->Service());
  }
  network_.reset();  // disconnects before the embedded server stops
}

bool PlatformServices::Create(Engine& engine, const Options& options, std::string* error, int* exitCode,
                              NetworkHooks network) {
  engine_ = &engine;
  keepFramePixels_ = !options.screenshot.empty();
  Screen::SetDrawableSize(options.windowWidth, options.windowHeight);
  Screen::SetSafeInsets(options.safeInsets);
  DebugDraw::SetEnabled(options.debugDraw);

  // --- window, renderer and input ---
  // SDL's video system first: starting it switches text input on, the input service off.
  // The window, its GL context and the renderer are then opened on a worker thread while
  // the rest of the start goes on: the input service has set its hints and text input by
  // then, and audio opens its device meanwhile (SDL keeps the two apart).
  if (options.headless) {
    Add(engine, RenderService::CreateHeadless());
  } else {
    Window::Options window;
    window.width = options.windowWidth;
    window.height = options.windowHeight;
    window.fullscreen = options.fullscreen;
    pendingWindow_ = RenderService::StartWindowed(window, error);
    if (!pendingWindow_) {
      *exitCode = RenderService::kNoGraphicsExitCode;
      return false;
    }
  }
  Add(engine, std::make_unique<InputService>(!options.headless));
  if (pendingWindow_) {
    pendingWindow_->OpenInBackground();
    // The interface's pictures (icons, fonts) are made meanwhile as well.
    interfaceAssets_ = std::thread([] {
      IconAtlas::Get();
      Font::Get(Font::Style::Regular);
      Font::Get(Font::Style::Bold);
    });
  }
  // --- audio ---
  Add(engine, std::make_unique<AudioService>(!options.headless));

  // --- physics ---
  Add(engine, std::make_unique<PhysicsWorld>());
  // --- navigation ---
  Add(engine, std::make_unique<NavigationWorld>());
  // --- animation, particles ---
  Add(engine, std::make_unique<AnimationService>());
  Add(engine, std::make_unique<ParticleService>());
  // --- interface ---
  Add(engine, std::make_unique<UiService>(true));
  RegisterUiAutomation();
  RegisterNodeAutomation();
  // --- network client ---
  if (!network.connect) {
    const std::string server = options.server;
    network.connect = [this, server](net::NetClient& client, std::string& note) {
      net::NetConnector::Options connect;
      connect.server = server;
      return connector_.Connect(client, connect, note);
    };
  }
  network_ =
      std::make_shared<NetSession>(options.server, kGameVersion, std::move(network.connect), std::move(network.clock));
  engine.AddService(&network_->Service());
  // --- ads ---
  AdsSettings ads;
  ads.fillRate = options.adsFill;
  ads.loadDelay = options.adsDelay;
  ads.offline = options.adsOffline;
  ads.seed = options.seed ? *options.seed : 1;
  Add(engine, std::make_unique<AdsService>(ads));
  if (!openWindowLater) return OpenWindow(error, exitCode);
  return true;
}

bool PlatformServices::OpenWindow(std::string* error, int* exitCode) {
  if (interfaceAssets_.joinable()) interfaceAssets_.join();
  if (!pendingWindow_) return true;
  auto render = RenderService::FinishWindowed(std::move(pendingWindow_), error);
  if (!render) {
    *exitCode = RenderService::kNoGraphicsExitCode;
    return false;
  }
  render->SetKeepFramePixels(keepFramePixels_);  // --screenshot takes the last frame shown
  Add(*engine_, std::move(render));
  return true;
}

void PlatformServices::Finish(const Options& options) {
  if (!options.screenshot.empty() && engine_) {
    std::string error;
    RenderService* render = engine_->FindService<RenderService>();
    if (!render || !render->CaptureNow(options.screenshot, &error))
      Log::Error("--screenshot: " + (render ? error : std::string("no renderer")));
  }
}

}  // namespace arena
