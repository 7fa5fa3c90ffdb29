#include "app/PlatformServices.h"

#include "platform/core/DebugDraw.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#if HAVE_ARENA_INPUT
#include "platform/input/InputService.h"
#endif
#if HAVE_ARENA_RENDER
#include "platform/render/RenderService.h"
#endif
#if HAVE_ARENA_PHYSICS
#include "platform/physics/PhysicsWorld.h"
#endif
#if HAVE_ARENA_ANIM
#include "platform/anim/AnimationService.h"
#endif
#if HAVE_ARENA_FX
#include "platform/fx/ParticleService.h"
#endif
#if HAVE_ARENA_NAV
#include "platform/nav/NavigationWorld.h"
#endif
#if HAVE_ARENA_AUDIO
#include "platform/audio/AudioService.h"
#endif
#if HAVE_ARENA_NET
#include "platform/net/NetSession.h"
#endif
#if HAVE_ARENA_UI
#include "platform/ui/UiAutomation.h"
#include "platform/ui/UiService.h"
#endif

namespace arena {

void PlatformServices::Add(Engine& engine, std::unique_ptr<EngineService> service) {
  engine.AddService(service.get());
  services_.push_back(std::move(service));
}

PlatformServices::~PlatformServices() {
  if (engine_) {
    for (auto& s : services_) engine_->RemoveService(s.get());
#if HAVE_ARENA_NET
    if (network_) engine_->RemoveService(&network_->Service());
#endif
  }
  network_.reset();  // disconnects before the embedded server stops
}

bool PlatformServices::Create(Engine& engine, const Options& options, std::string* error, int* exitCode,
                              NetworkHooks network) {
  engine_ = &engine;
  Screen::SetSize(options.windowWidth, options.windowHeight);
  DebugDraw::SetEnabled(options.debugDraw);

  // --- window, renderer and input ---
  // The window first: starting SDL video switches text input on, the input service off.
#if HAVE_ARENA_RENDER
  if (options.headless) {
    Add(engine, RenderService::CreateHeadless());
  } else {
    Window::Options window;
    window.width = options.windowWidth;
    window.height = options.windowHeight;
    window.fullscreen = options.fullscreen;
    auto render = RenderService::CreateWindowed(window, error);
    if (!render) {
      *exitCode = RenderService::kNoGraphicsExitCode;
      return false;
    }
    render->SetKeepFramePixels(!options.screenshot.empty());  // --screenshot takes the last frame shown
    Add(engine, std::move(render));
  }
#else
  (void)error;
  (void)exitCode;
  if (!options.headless) Log::Warning("this build has no renderer: running without a window");
#endif
#if HAVE_ARENA_INPUT
  Add(engine, std::make_unique<InputService>(!options.headless));
#endif

  // --- physics ---
#if HAVE_ARENA_PHYSICS
  Add(engine, std::make_unique<PhysicsWorld>());
#endif
  // --- navigation ---
#if HAVE_ARENA_NAV
  Add(engine, std::make_unique<NavigationWorld>());
#endif
  // --- animation, particles ---
#if HAVE_ARENA_ANIM
  Add(engine, std::make_unique<AnimationService>());
#endif
#if HAVE_ARENA_FX
  Add(engine, std::make_unique<ParticleService>());
#endif
  // --- audio ---
#if HAVE_ARENA_AUDIO
  Add(engine, std::make_unique<AudioService>(!options.headless));
#endif
  // --- interface ---
#if HAVE_ARENA_UI
  Add(engine, std::make_unique<UiService>(true));
  RegisterUiAutomation();
#endif
  // --- network client ---
#if HAVE_ARENA_NET
  if (!network.connect) {
    const std::string server = options.server;
    network.connect = [this, server](net::NetClient& client, std::string& note) {
      net::NetConnector::Options connect;
      connect.server = server;
      return connector_.Connect(client, connect, note);
    };
  }
  network_ = std::make_shared<NetSession>(options.server, kGameVersion, std::move(network.connect),
                                          std::move(network.clock));
  engine.AddService(&network_->Service());
#endif
  // --- ads ---
  return true;
}

void PlatformServices::Finish(const Options& options) {
#if HAVE_ARENA_RENDER
  if (!options.screenshot.empty() && engine_) {
    std::string error;
    RenderService* render = engine_->FindService<RenderService>();
    if (!render || !render->CaptureNow(options.screenshot, &error))
      Log::Error("--screenshot: " + (render ? error : std::string("no renderer")));
  }
#else
  (void)options;
#endif
}

}  // namespace arena
