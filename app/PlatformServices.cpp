#include "app/PlatformServices.h"

#include "platform/core/DebugDraw.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"

namespace arena {

void PlatformServices::Add(Engine& engine, std::unique_ptr<EngineService> service) {
  engine.AddService(service.get());
  services_.push_back(std::move(service));
}

PlatformServices::~PlatformServices() {
  if (engine_)
    for (auto& s : services_) engine_->RemoveService(s.get());
}

bool PlatformServices::Create(Engine& engine, const Options& options, std::string* /*error*/, int* /*exitCode*/) {
  engine_ = &engine;
  Screen::SetSize(options.windowWidth, options.windowHeight);
  DebugDraw::SetEnabled(options.debugDraw);

  // --- window, renderer and input ---
  if (!options.headless) Log::Warning("this build has no renderer yet: running without a window");

  // --- physics ---
  // --- navigation ---
  // --- animation, particles ---
  // --- audio ---
  // --- interface ---
  // --- network client ---
  // --- ads ---
  return true;
}

void PlatformServices::Finish(const Options& /*options*/) {}

}  // namespace arena
