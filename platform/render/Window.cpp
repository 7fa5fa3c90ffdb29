#include "platform/render/Window.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/render/StartupMarks.h"

namespace arena {

namespace {

// With no Wayland session (no WAYLAND_DISPLAY and no XDG_RUNTIME_DIR) the Wayland backend
// cannot connect, and its library says so on stderr as an "error:" line although another
// backend then opens the window. Unless the user chose a backend, the others are tried
// in their usual order without it.
void SkipUnreachableWayland() {
  const auto set = [](const char* name) {
    const char* v = SDL_getenv(name);
    return v && *v;
  };
  if (set("SDL_VIDEODRIVER") || set("WAYLAND_DISPLAY") || set("XDG_RUNTIME_DIR")) return;
  std::string drivers;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const std::string name = SDL_GetVideoDriver(i);
    if (name == "wayland") continue;
    drivers += (drivers.empty() ? "" : ",") + name;
  }
  if (!drivers.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

}  // namespace

std::unique_ptr<Window> Window::Create(const Options& options, std::string* error) {
  if (!StartVideo(error)) return nullptr;
  return Open(options, error);
}

bool Window::StartVideo(std::string* error) {
  // Use EGL for the ES context on X11 as well, as on phones and the offscreen driver.
  SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
  SkipUnreachableWayland();
  // The game plays in landscape: a phone turned upright keeps the landscape picture.
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    *error = std::string("cannot start the video system: ") + SDL_GetError();
    return false;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  return true;
}

std::unique_ptr<Window> Window::Open(const Options& options, std::string* error) {
  static const bool glLibraryKept = SDL_GL_LoadLibrary(nullptr) == 0;
  (void)glLibraryKept;
  StartupMarks::Mark("GL driver loaded");
  std::unique_ptr<Window> w(new Window());
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  const int width = std::clamp(options.width, 64, 16384), height = std::clamp(options.height, 64, 16384);
  w->window_ =
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!w->window_) {
    *error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    *error = std::string("cannot create an OpenGL ES 3.0 context: ") + SDL_GetError();
    return nullptr;  // the destructor closes the window
  }
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  w->glVersion_ = version ? version : "";
  int major = 0;
  if (std::sscanf(w->glVersion_.c_str(), "OpenGL ES %d", &major) != 1 || major < 3) {
    *error = "cannot create an OpenGL ES 3.0 context: the driver gave '" + w->glVersion_ + "'";
    return nullptr;
  }
  if (options.vsync) {
    w->vsync_ = SDL_GL_SetSwapInterval(1) == 0;
    if (!w->vsync_) Log::Info("vsync unavailable: frames are paced by the target frame rate");
  } else {
    SDL_GL_SetSwapInterval(0);
  }
  StartupMarks::Mark("window and GL context");
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  Log::Info("window: " + w->glVersion_ + " on " + (renderer ? renderer : "?") + " (" + SDL_GetCurrentVideoDriver() +
            ")");
  return w;
}

// The video subsystem and the GL library (one extra load in Open) stay until the process
// ends: unloading the GL driver would leave its few leftover allocations unreachable, and
// the leak checker would report them as lost.
Window::~Window() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
}

void Window::ReleaseContext() { SDL_GL_MakeCurrent(window_, nullptr); }
void Window::MakeCurrent() { SDL_GL_MakeCurrent(window_, context_); }

glm::ivec2 Window::DrawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {std::max(w, 1), std::max(h, 1)};
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }

}  // namespace arena
