#pragma once
// The game's SDL2 window with its OpenGL ES 3.0 context (requested on desktop too, so the
// desktop build uses exactly what phones have). Resizable and high-DPI aware: the drawable
// size in pixels may be larger than the window size in points.
#include <memory>
#include <string>

#include <glm/glm.hpp>

struct SDL_Window;

namespace arena {

class Window {
 public:
  struct Options {
    int width = 1280;  // [Limits: 64..16384]
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    std::string title = "Arena";
  };
  // Opens the window and makes its context current. nullptr with *error when SDL video or
  // an OpenGL ES 3.0 context cannot be had.
  static std::unique_ptr<Window> Create(const Options& options, std::string* error);

  // Create in two halves, for a start that opens the window on a worker thread while the
  // main thread goes on with other work. StartVideo runs on the main thread (SDL's video
  // system starts there); Open may run on another thread, which then lets go of the
  // context (ReleaseContext) for the main thread to take it (MakeCurrent).
  static bool StartVideo(std::string* error);
  static std::unique_ptr<Window> Open(const Options& options, std::string* error);
  void ReleaseContext();
  void MakeCurrent();
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  glm::ivec2 DrawableSize() const;
  void Swap();
  bool VsyncOn() const { return vsync_; }
  // "OpenGL ES 3.2 Mesa ..." as the driver reports it.
  const std::string& GlVersion() const { return glVersion_; }
  SDL_Window* Handle() const { return window_; }

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool vsync_ = false;
  std::string glVersion_;
};

}  // namespace arena
