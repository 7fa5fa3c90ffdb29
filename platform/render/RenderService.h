#pragma once
// The window and renderer as an engine service. Windowed: each frame sets Screen's size
// to the window's drawable pixels, draws every live camera (Renderer), writes a requested
// screenshot and presents. Headless: no window and no GL; each frame only drops the
// frame's billboards and debug lines, while cameras, visibility and textures still work.
//
// Registers the automation line `screenshot FILE` (a PNG of the next drawn frame; fails
// in headless runs, which draw nothing). SDL events are read by the input service
// (platform/input/InputService), which must be added as well.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/EngineService.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

struct SDL_Thread;

namespace arena {

class RenderService : public EngineService {
 public:
  // Exit code of the game when no OpenGL ES 3.0 context can be had.
  static constexpr int kNoGraphicsExitCode = 4;

  static std::unique_ptr<RenderService> CreateWindowed(const Window::Options& options, std::string* error);

  // CreateWindowed in parts, so that loading the GL driver overlaps other start-up work.
  // StartWindowed starts SDL's video system on this (the main) thread; then
  // PendingWindow::OpenInBackground opens the window, its GL context and the renderer's
  // programs on a worker thread, while this thread may do any work that makes no SDL call
  // (building the first scene); FinishWindowed waits for them and takes the context to this
  // thread (opening them here if nothing did). StartWindowed gives nullptr with *error when
  // the video system cannot start.
  class PendingWindow;
  static std::unique_ptr<PendingWindow> StartWindowed(const Window::Options& options, std::string* error);
  static std::unique_ptr<RenderService> FinishWindowed(std::unique_ptr<PendingWindow> pending, std::string* error);
  static std::unique_ptr<RenderService> CreateHeadless();
  ~RenderService() override;

  const char* ServiceName() const override { return "render"; }
  int Priority() const override { return 900; }
  void Render() override;
  void Shutdown() override;

  bool Headless() const { return !window_; }
  Window* GetWindow() const { return window_.get(); }
  Renderer* GetRenderer() const { return renderer_.get(); }

  // Draws one more frame now and writes it as a PNG (the --screenshot picture at the end
  // of a run). False with *error when headless or the file cannot be written.
  bool CaptureNow(const std::string& path, std::string* error);
  // The pixels of the last frame drawn (RGBA8, top row first, alpha forced to opaque).
  std::vector<uint8_t> ReadFrame(int* width, int* height) const;
  // Keeps a copy of every drawn frame's pixels, read before presenting (tests).
  void SetKeepFramePixels(bool keep) { keepPixels_ = keep; }
  const std::vector<uint8_t>& KeptPixels() const { return keptPixels_; }
  glm::ivec2 FrameSize() const { return size_; }
  // The service the automation command talks to (the last one created).
  static RenderService* Current();

 private:
  RenderService() = default;
  static void RegisterAutomation();
  void DrawFrame();

  std::unique_ptr<Window> window_;
  std::unique_ptr<Renderer> renderer_;
  glm::ivec2 size_{0};
  // A screenshot the automation asked for: written after the next drawn frame.
  std::string pendingShot_;
  bool shotDone_ = false;
  std::string shotError_;
  bool keepPixels_ = false;
  std::vector<uint8_t> keptPixels_;
};

// A window being opened on a worker thread (see StartWindowed). Destroying it without
// FinishWindowed waits for the worker and closes what it opened.
class RenderService::PendingWindow {
 public:
  ~PendingWindow();
  void OpenInBackground();

 private:
  friend class RenderService;
  void Open();
  void Join();
  Window::Options options;
  SDL_Thread* worker = nullptr;  // an SDL thread: SDL frees what it keeps per thread when it ends
  bool opened = false;
  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;
  std::string error;
};

}  // namespace arena
