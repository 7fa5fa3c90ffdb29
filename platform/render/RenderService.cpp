/*
 * Opens the window and renderer, presents each frame and writes screenshots. Start-up runs from
 * StartWindowed through PendingWindow, which may open everything on a worker thread, to
 * FinishWindowed, which moves the results into the service and makes the GL context current on the
 * calling thread. Afterwards Render draws, reads back any pixels wanted and swaps, in that order.
 * The screenshot command and Render share the pendingShot_, shotDone_ and shotError_ fields: the
 * command files a request, and a later Render answers it.
 */
#include "platform/render/RenderService.h"

#include <SDL2/SDL.h>

#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/ScriptRunner.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/Screenshot.h"
#include "platform/render/StartupMarks.h"

namespace arena {
RenderService* RenderService::Current() { return World::Current().Find<RenderService>(); }

std::unique_ptr<RenderService> RenderService::CreateWindowed(const Window::Options& options, std::string* error) {
  return FinishWindowed(StartWindowed(options, error), error);
}

std::unique_ptr<RenderService::PendingWindow> RenderService::StartWindowed(const Window::Options& options,
                                                                           std::string* error) {
  if (!Window::StartVideo(error)) return nullptr;
  RegisterAutomation();  // a script loaded while the window opens may take screenshots
  auto pending = std::make_unique<PendingWindow>();
  pending->options = options;
  return pending;
}

// Runs on the worker or on the calling thread, so it reports failure through the members instead
// of a return value: a null window or renderer means failure, with the reason in error.
void RenderService::PendingWindow::Open() {
  window = Window::Open(options, &error);
  if (!window) return;
  renderer = std::make_unique<Renderer>();
  std::string initError;
  if (!renderer->Init(&initError)) {
    error = "cannot set up the renderer: " + initError;
    renderer.reset();  // its GL objects go while the context is still current here
  }
  StartupMarks::Mark("renderer programs built");
  // A GL context can be current on one thread at a time, so it is let go here for FinishWindowed
  // to take.
  window->ReleaseContext();
}

void RenderService::PendingWindow::OpenInBackground() {
  if (opened) return;
  // Set before the thread starts, so neither a second call nor FinishWindowed opens another
  // window.
  opened = true;
  const auto run = [](void* pending) {
    static_cast<PendingWindow*>(pending)->Open();
    return 0;
  };
  worker = SDL_CreateThread(run, "window", this);
  if (!worker) Open();  // no thread to be had: here, then
}

// Clearing the handle makes a repeated call harmless: the destructor joins again after
// FinishWindowed has.
void RenderService::PendingWindow::Join() {
  if (worker) SDL_WaitThread(worker, nullptr);
  worker = nullptr;
}

// The worker writes these members, so it must end before they are touched. A renderer still held
// here was never handed over; its GL objects need the context current on this thread. After a
// successful FinishWindowed both pointers are empty and nothing is left to free.
RenderService::PendingWindow::~PendingWindow() {
  Join();
  if (window && renderer) {
    window->MakeCurrent();
    renderer.reset();
  }
}

std::unique_ptr<RenderService> RenderService::FinishWindowed(std::unique_ptr<PendingWindow> pending,
                                                             std::string* error) {
  if (!pending) return nullptr;
  if (!pending->opened) {
    pending->opened = true;
    pending->Open();
  }
  pending->Join();
  if (!pending->window || !pending->renderer) {
    *error = pending->error;
    return nullptr;
  }
  std::unique_ptr<RenderService> s(new RenderService());
  s->window_ = std::move(pending->window);
  s->window_->MakeCurrent();
  s->renderer_ = std::move(pending->renderer);
  // With neither vsync nor a frame-rate target set, the frame rate is capped at 60 so the loop
  // does not run as fast as it can.
  if (!s->window_->VsyncOn() && Time::TargetFrameRate() <= 0) Time::SetTargetFrameRate(60);
  float dpi = 0;
  if (SDL_GetDisplayDPI(0, &dpi, nullptr, nullptr) == 0 && dpi > 0) Screen::SetDpi(dpi);
  s->size_ = s->window_->DrawableSize();
  Screen::SetDrawableSize(s->size_.x, s->size_.y);
  World::Current().Set<RenderService>(s.get());
  RegisterAutomation();
  return s;
}

std::unique_ptr<RenderService> RenderService::CreateHeadless() {
  std::unique_ptr<RenderService> s(new RenderService());
  World::Current().Set<RenderService>(s.get());
  RegisterAutomation();
  return s;
}

RenderService::~RenderService() {
  Shutdown();
  World::ClearEverywhere<RenderService>(this);
}

// Safe to repeat, as the destructor does, because resetting an empty pointer does nothing.
void RenderService::Shutdown() {
  renderer_.reset();  // GL objects go while the context still exists
  window_.reset();
}

// The command spans several frames. Its first call, with frames at 0, stores the path and waits;
// later calls keep waiting until Render has set shotDone_, then report success or the stored
// error.
void RenderService::RegisterAutomation() {
  ScriptRunner::CommandInfo info;
  info.minArgs = 1;
  info.maxArgs = 1;
  info.usage = "screenshot FILE";
  info.run = [](ScriptRunner::Call& call) {
    RenderService* s = Current();
    if (!s || s->Headless()) return ScriptRunner::Result::Fail("screenshot needs a window (this run is headless)");
    if (call.frames == 0) {
      s->pendingShot_ = call.args[0];
      // Without this reset, the result of an earlier screenshot would end the new command before
      // its file is written.
      s->shotDone_ = false;
      s->shotError_.clear();
      return ScriptRunner::Result::Wait();
    }
    if (!s->shotDone_) return ScriptRunner::Result::Wait();
    if (!s->shotError_.empty()) return ScriptRunner::Result::Fail(s->shotError_);
    return ScriptRunner::Result::Done();
  };
  ScriptRunner::RegisterCommand("screenshot", std::move(info));
}

void RenderService::DrawFrame() {
  size_ = window_->DrawableSize();
  Screen::SetDrawableSize(size_.x, size_.y);
  renderer_->RenderFrame(size_.x, size_.y);
}

// Without a renderer the result is empty, though width and height are still written.
std::vector<uint8_t> RenderService::ReadFrame(int* width, int* height) const {
  *width = size_.x;
  *height = size_.y;
  if (!renderer_) return {};
  std::vector<uint8_t> px = renderer_->ReadPixels(size_.x, size_.y);
  // Alpha is the fourth byte of each pixel, at offsets 3, 7, 11 and so on.
  for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
  return px;
}

void RenderService::Render() {
  if (Headless()) {
    Renderer::DiscardFrame();
    return;
  }
  DrawFrame();
  if (keepPixels_) {
    int w = 0, h = 0;
    keptPixels_ = ReadFrame(&w, &h);
  }
  if (!pendingShot_.empty()) {
    int w = 0, h = 0;
    const auto px = ReadFrame(&w, &h);
    std::string error;
    if (!Screenshot::WritePng(pendingShot_, w, h, px, &error))
      shotError_ = error;
    else
      Log::Info("screenshot " + pendingShot_);
    // An empty path means no request, so each one is served once. The done flag is set after a
    // failed write too, or the command would wait forever.
    pendingShot_.clear();
    shotDone_ = true;
  }
  // The swap comes last because the back buffer's contents are undefined afterwards, and the reads
  // above need the drawn frame.
  window_->Swap();
}

bool RenderService::CaptureNow(const std::string& path, std::string* error) {
  if (Headless()) {
    *error = "--screenshot needs a window (this run is headless)";
    return false;
  }
  // The last frame as it was shown (with that frame's particles and debug lines) when
  // frames are being kept; otherwise one more frame is drawn.
  int w = size_.x, h = size_.y;
  std::vector<uint8_t> px;
  if (keepPixels_ && !keptPixels_.empty()) {
    px = keptPixels_;
  } else {
    DrawFrame();
    // DrawFrame may have picked up a new window size, so w and h are taken again along with the
    // pixels.
    px = ReadFrame(&w, &h);
    window_->Swap();
  }
  if (!Screenshot::WritePng(path, w, h, px, error)) return false;
  Log::Info("screenshot " + path);
  return true;
}

}  // namespace arena
