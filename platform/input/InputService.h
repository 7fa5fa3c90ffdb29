#pragma once
// The engine service that feeds Input from SDL: keys, text, mouse (never SDL's copies of
// touches), fingers, joystick buttons (controllers are opened as they connect), plus the
// application events: window close / quit -> Application::Quit(); going to the background
// or losing focus -> Engine::NotifyApplicationPause(true), coming back -> (false).
//
// Without SDL (headless runs) it only rolls the input state over each frame, so injected
// events still work. Also registers the automation line `key NAME`.
#include <cstdint>
#include <map>
#include <vector>

#include "platform/core/EngineService.h"

union SDL_Event;
struct _SDL_Joystick;

namespace arena {

class InputService : public EngineService {
 public:
  // useSdl: initialise SDL's event, joystick and controller subsystems and pump them.
  explicit InputService(bool useSdl);
  ~InputService() override;
  InputService(const InputService&) = delete;
  InputService& operator=(const InputService&) = delete;

  const char* ServiceName() const override { return "input"; }
  int Priority() const override { return -100; }
  void PollEvents() override;

  // Feeds one SDL event (PollEvents calls this for each event it reads).
  void HandleEvent(const SDL_Event& event);
  bool UsesSdl() const { return useSdl_; }
  int OpenJoystickCount() const { return static_cast<int>(joysticks_.size()); }

  // Registers `key NAME` with the script runner (done by the constructor too).
  static void RegisterAutomation();

 private:
  void SetPaused(bool paused);
  int FingerId(int64_t sdlFinger, bool allocate);

  bool useSdl_ = false;
  bool sdlStarted_ = false;
  bool paused_ = false;
  std::map<int32_t, _SDL_Joystick*> joysticks_;  // by instance id
  std::map<int64_t, int> fingers_;               // SDL finger -> pointer id (1..)
};

}  // namespace arena
