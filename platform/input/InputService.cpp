/*
 * SDL events and script commands are both turned into injections on Input, so the game reads them
 * the same way. PollEvents drains SDL's queue into HandleEvent, which names keys, maps the mouse
 * to pointer 0 and fingers to ids from 1, and moves positions into the game view. Focus and
 * background changes meet in SetPaused. The script commands are registered even when SDL is not
 * used, and they hold an input by pressing it on their first run and releasing it on a later one.
 */
#include "platform/input/InputService.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/ScriptRunner.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace arena {
namespace {

// SDL counts starts per subsystem, so the destructor has to quit the same set that the constructor
// started.
constexpr Uint32 kSubsystems = SDL_INIT_EVENTS | SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER;

// A finite number at least `low` (and at most 1 when low is -1, the stick range).
bool ParseSeconds(const std::string& text, double* out, double low = 0) {
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // strtod must consume the whole text: "1.5" passes, while "1.5s" and an empty string fail. It
  // also accepts "inf" and "nan", which isfinite turns away.
  if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(v) || v < low) return false;
  if (low < 0 && v > 1) return false;
  *out = v;
  return true;
}

void SdlTextInput(bool on) {
  if (on)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}

// Window points -> drawable pixels (they differ on high-DPI screens).
glm::vec2 MouseToPixels(Uint32 windowId, int x, int y) {
  SDL_Window* window = SDL_GetWindowFromID(windowId);
  glm::vec2 scale(1.0f);
  if (window) {
    int w = 0, h = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    // A window of 800 points drawn with 1600 pixels gives a scale of 2, so x = 100 becomes 200
    // before the view's offset is taken off. Zero sizes leave the scale at 1 and avoid a division
    // by zero.
    if (w > 0 && h > 0 && dw > 0 && dh > 0) scale = {float(dw) / w, float(dh) / h};
  }
  // Pointers are in the game view's pixels: a letterboxed view starts below the top bar.
  return {x * scale.x - static_cast<float>(Screen::ViewX()), y * scale.y - static_cast<float>(Screen::ViewY())};
}

void PushPointer(int id, PointerEvent::Phase phase, glm::vec2 position) {
  PointerEvent e;
  e.id = id;
  e.phase = phase;
  e.position = position;
  Input::InjectPointer(e);
}

}  // namespace

InputService::InputService(bool useSdl) : useSdl_(useSdl) {
  // Comes before the early return so that scripts can inject input without SDL.
  RegisterAutomation();
  if (!useSdl_) return;
  // Stops SDL from making touch events out of mouse events, which would report one click as two
  // pointers.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Lets controller events through while the window is not focused.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  if (SDL_InitSubSystem(kSubsystems) != 0) {
    Log::Warning(std::string("input: no game controllers (") + SDL_GetError() + ")");
    // Controllers are optional: if they fail to start, keyboard, mouse and touch events are still
    // tried alone.
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
      Log::Error(std::string("input: SDL events unavailable: ") + SDL_GetError());
      // Turns PollEvents and the destructor into no-ops, since nothing was started.
      useSdl_ = false;
      return;
    }
    // Here false means that the events subsystem alone is running; the destructor uses this to
    // choose what to quit.
    sdlStarted_ = false;
  } else {
    sdlStarted_ = true;
  }
  // SDL starts text input with the video system on desktop; the game switches it on.
  SDL_StopTextInput();
  Input::SetTextInputHandler(&SdlTextInput);
}

InputService::~InputService() {
  if (!useSdl_) return;
  Input::SetTextInputHandler(nullptr);
  // Joysticks are closed while their subsystem is still up.
  for (auto& [id, js] : joysticks_) SDL_JoystickClose(js);
  joysticks_.clear();
  SDL_QuitSubSystem(sdlStarted_ ? kSubsystems : SDL_INIT_EVENTS);
}

void InputService::RegisterAutomation() {
  ScriptRunner::CommandInfo info;
  info.minArgs = 1;
  info.maxArgs = 1;
  info.restIsLastArg = true;
  info.usage = "key NAME";
  // The command callbacks capture nothing, so they do not depend on this service object staying
  // alive.
  info.run = [](ScriptRunner::Call& call) {
    if (!Input::InjectKeyDown(call.args[0]))
      return ScriptRunner::Result::Fail("unknown key name '" + call.args[0] + "'");
    return ScriptRunner::Result::Done();
  };
  ScriptRunner::RegisterCommand("key", std::move(info));

  // Held for a while, then released: "hold-key up 1.5", "hold-key \"left shift\" 0.5".
  ScriptRunner::CommandInfo hold;
  hold.minArgs = 2;
  hold.maxArgs = 2;
  hold.usage = "hold-key NAME SECONDS";
  hold.run = [](ScriptRunner::Call& call) {
    const std::string& name = call.args[0];
    double seconds = 0;
    // The arguments are parsed again on each run and before the key goes down, so a bad number
    // fails without leaving a key held.
    if (!ParseSeconds(call.args[1], &seconds))
      return ScriptRunner::Result::Fail("not a number of seconds: " + call.args[1]);
    if (call.frames == 0) {
      if (!Input::InjectKey(name, true)) return ScriptRunner::Result::Fail("unknown key name '" + name + "'");
      return ScriptRunner::Result::Wait();
    }
    // Unscaled time keeps the hold at its length when the game is slowed or frozen. The small
    // addition absorbs rounding, so a duration just reached does not cost another frame.
    if (Time::UnscaledTime() - call.startTime + 1e-9 < seconds) return ScriptRunner::Result::Wait();
    Input::InjectKey(name, false);
    return ScriptRunner::Result::Done();
  };
  ScriptRunner::RegisterCommand("hold-key", std::move(hold));

  // A controller's left stick held at X, Y (each -1..1; Y -1 is forward) for a while.
  ScriptRunner::CommandInfo stick;
  stick.minArgs = 3;
  stick.maxArgs = 3;
  stick.usage = "stick X Y SECONDS";
  stick.run = [](ScriptRunner::Call& call) {
    double x = 0, y = 0, seconds = 0;
    if (!ParseSeconds(call.args[0], &x, -1) || !ParseSeconds(call.args[1], &y, -1) ||
        !ParseSeconds(call.args[2], &seconds))
      return ScriptRunner::Result::Fail("stick needs X Y in -1..1 and SECONDS >= 0");
    if (call.frames == 0) {
      // An axis keeps its last value, so one injection holds the stick until the zeros below
      // centre it.
      Input::InjectJoystickAxis(0, static_cast<float>(x));
      Input::InjectJoystickAxis(1, static_cast<float>(y));
      return ScriptRunner::Result::Wait();
    }
    if (Time::UnscaledTime() - call.startTime + 1e-9 < seconds) return ScriptRunner::Result::Wait();
    Input::InjectJoystickAxis(0, 0);
    Input::InjectJoystickAxis(1, 0);
    return ScriptRunner::Result::Done();
  };
  ScriptRunner::RegisterCommand("stick", std::move(stick));
}

void InputService::PollEvents() {
  if (!useSdl_) return;
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
}

void InputService::SetPaused(bool paused) {
  // Losing focus and entering the background can both arrive for one switch; the engine is told
  // once.
  if (paused == paused_) return;
  paused_ = paused;
  if (Engine* engine = Engine::Current()) engine->NotifyApplicationPause(paused);
}

int InputService::FingerId(int64_t sdlFinger, bool allocate) {
  auto it = fingers_.find(sdlFinger);
  if (it != fingers_.end()) return it->second;
  // Only a finger going down gets a new id; others that are unknown return -1 and are ignored by
  // the caller.
  if (!allocate) return -1;
  // Takes the lowest free id, starting at 1 because 0 is the mouse. With fingers 1 and 2 down,
  // lifting 1 makes the next finger 1 again.
  int id = 1;
  while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second == id; })) ++id;
  fingers_[sdlFinger] = id;
  return id;
}

void InputService::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: Application::Quit(); break;
    case SDL_APP_WILLENTERBACKGROUND: SetPaused(true); break;
    case SDL_APP_DIDENTERFOREGROUND: SetPaused(false); break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) SetPaused(true);
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) SetPaused(false);
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) Application::Quit();
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat of a held key is not a new press.
      if (event.key.repeat) break;
      const std::string& name = Input::NameOfSdlKey(event.key.keysym.sym);
      if (!name.empty()) Input::InjectKey(name, event.type == SDL_KEYDOWN);
      break;
    }
    case SDL_TEXTINPUT:
      if (Input::TextInputActive()) Input::InjectText(event.text.text);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // SDL also sends mouse events made from touches; these are skipped because the finger events
      // already deliver them.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
      PushPointer(0, event.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Down : PointerEvent::Up,
                  MouseToPixels(event.button.windowID, event.button.x, event.button.y));
      break;
    case SDL_MOUSEMOTION:
      // Movement without the left button is ignored, so pointer 0 moves only during a drag.
      if (event.motion.which == SDL_TOUCH_MOUSEID || !(event.motion.state & SDL_BUTTON_LMASK)) break;
      PushPointer(0, PointerEvent::Move, MouseToPixels(event.motion.windowID, event.motion.x, event.motion.y));
      break;
    case SDL_MOUSEWHEEL: {
      int x = 0, y = 0;
      SDL_GetMouseState(&x, &y);
      WheelEvent wheel;
      wheel.position = MouseToPixels(event.wheel.windowID, x, y);
      // With flipped scrolling SDL reports the opposite sign; multiplying by -1 turns it back, so
      // -1 becomes 1.
      const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      wheel.delta = glm::vec2(static_cast<float>(event.wheel.x), static_cast<float>(event.wheel.y)) * flip;
      Input::InjectWheel(wheel);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      const bool down = event.type == SDL_FINGERDOWN;
      const int id = FingerId(event.tfinger.fingerId, down);
      if (id < 0) break;  // motion or lift of a finger we never saw go down
      // SDL gives finger positions as fractions of the window, so they are scaled by the drawable
      // size instead of going through MouseToPixels: 0.5 of 1000 pixels with a view offset of 100
      // gives 400.
      const glm::vec2 pos(event.tfinger.x * Screen::DrawableWidth() - static_cast<float>(Screen::ViewX()),
                          event.tfinger.y * Screen::DrawableHeight() - static_cast<float>(Screen::ViewY()));
      PushPointer(id,
                  down                         ? PointerEvent::Down
                  : event.type == SDL_FINGERUP ? PointerEvent::Up
                                               : PointerEvent::Move,
                  pos);
      // Erased after the Up event has used the id, which frees it for the next finger.
      if (event.type == SDL_FINGERUP) fingers_.erase(event.tfinger.fingerId);
      break;
    }
    case SDL_JOYDEVICEADDED:
      // `which` is a device index here but an instance id on removal, so the map is keyed by
      // instance id. SDL sends axis and button events for opened joysticks.
      if (SDL_Joystick* js = SDL_JoystickOpen(event.jdevice.which)) joysticks_[SDL_JoystickInstanceID(js)] = js;
      break;
    case SDL_JOYDEVICEREMOVED: {
      auto it = joysticks_.find(event.jdevice.which);
      if (it != joysticks_.end()) {
        SDL_JoystickClose(it->second);
        joysticks_.erase(it);
      }
      break;
    }
    case SDL_JOYAXISMOTION:
      // The raw range is -32768..32767, so the lowest value falls slightly below -1 and is clamped
      // by InjectJoystickAxis. Controllers share one set of axes, and the latest event wins.
      Input::InjectJoystickAxis(event.jaxis.axis, static_cast<float>(event.jaxis.value) / 32767.0f);
      break;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP: Input::InjectJoystickButton(event.jbutton.button, event.type == SDL_JOYBUTTONDOWN); break;
    default: break;
  }
}

}  // namespace arena
