#pragma once
// The player's input for the current frame: keys by name, game-controller buttons by index,
// one pointer stream for touch and mouse, and typed text.
//
// Frame rule: an event belongs to the frame whose input step reads it. Events that arrive
// between frames (the SDL pump at the start of a frame, an injection from a test between
// RunFrame calls) are seen by the next frame; events injected during a frame (a script
// command, a component) are seen by the frame after. GetKeyDown/GetKeyUp and the event
// lists hold for exactly one frame. The state rolls over by Time::FrameCount(), so it also
// works with no input service at all (headless tests that only inject).
//
// Key names: "a".."z", "0".."9", "up", "down", "left", "right", "space", "escape",
// "return", "backspace", "tab", "delete", "left shift", "right shift", "left ctrl",
// "right ctrl", "left alt", "right alt", "f1".."f12". Unknown names read as false.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/input/PointerEvent.h"

namespace arena {

class Input {
 public:
  // --- keys ---
  static bool GetKey(const std::string& name);      // held
  static bool GetKeyDown(const std::string& name);  // went down this frame
  static bool GetKeyUp(const std::string& name);    // went up this frame
  static bool IsKeyName(const std::string& name);
  static const std::vector<std::string>& KeyNames();

  // --- game-controller buttons: raw joystick button indices of any connected controller ---
  static constexpr int kMaxJoystickButtons = 32;  // [Limits: 0 <= index < 32]
  static bool GetJoystickButton(int index);
  static bool GetJoystickButtonDown(int index);
  static bool GetJoystickButtonUp(int index);
  // Stick axes of any connected controller, -1..1 (axis 0: left stick right, axis 1: left
  // stick down), 0 when none moved. [Limits: 0 <= axis < 8]
  static constexpr int kMaxJoystickAxes = 8;
  static float GetJoystickAxis(int axis);

  // --- pointer (touch and mouse) ---
  // This frame's pointer events, in the order they happened.
  static const std::vector<PointerEvent>& PointerEvents();
  // Mouse-wheel turns of this frame.
  static const std::vector<WheelEvent>& WheelEvents();
  static bool PointerDown(int id);
  // The last known position of a pointer (zero if it never appeared).
  static glm::vec2 PointerPosition(int id);
  // Ids of the pointers held down now, ascending.
  static std::vector<int> PointersDown();

  // --- text ---
  // While text input is on, typed text arrives as UTF-8 strings (backspace and return stay
  // keys). On phones this shows the on-screen keyboard.
  static void StartTextInput();
  static void StopTextInput();
  static bool TextInputActive();
  static const std::vector<std::string>& TextEvents();

  // --- injection (tests, automation) ---
  // Down in the next frame, up in the frame after it. Returns false for an unknown name.
  static bool InjectKeyDown(const std::string& name);
  // A single edge: down or up.
  static bool InjectKey(const std::string& name, bool down);
  static bool InjectJoystickButton(int index, bool down);
  static bool InjectJoystickAxis(int axis, float value);  // clamped to -1..1
  static void InjectPointer(const PointerEvent& event);
  static void InjectText(const std::string& utf8);
  static void InjectWheel(const WheelEvent& event);

  // Forgets every key, button, pointer and pending event (tests).
  static void Reset();

  // --- platform side (the input service) ---
  // The key name of an SDL keycode, or "" for keys the game does not know.
  static const std::string& NameOfSdlKey(int sdlKeycode);
  // Text input switched on or off by the game, to be forwarded to the platform.
  static void SetTextInputHandler(void (*handler)(bool on));
};

}  // namespace arena
