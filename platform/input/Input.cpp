/*
 * Injected events wait in a queue, each stamped with the frame that may see it, and are applied
 * lazily. The functions that read keys, buttons, axes, pointers, wheel and text go through Sync,
 * which clears the one-frame state when the frame count has changed and then applies the events
 * that are due. One static State is shared by all callers. Switching text input on or off bypasses
 * the queue and takes effect at once.
 */
#include "platform/input/Input.h"

#include <SDL2/SDL_keycode.h>

#include <algorithm>
#include <bitset>
#include <deque>
#include <map>
#include <unordered_map>

#include "platform/core/Time.h"

namespace arena {
namespace {

// The position in names is a key's index everywhere: both maps point to it, and the key bitsets in
// State are indexed by it.
struct KeyTable {
  std::vector<std::string> names;
  std::unordered_map<std::string, int> byName;
  std::unordered_map<int, int> bySdl;  // SDL keycode -> index

  void Add(const std::string& name, int sdl) {
    byName[name] = static_cast<int>(names.size());
    bySdl[sdl] = static_cast<int>(names.size());
    names.push_back(name);
  }
  KeyTable() {
    // SDL's keycodes for letters and digits equal their ASCII characters, so c serves as both name
    // and code.
    for (char c = 'a'; c <= 'z'; ++c) Add(std::string(1, c), c);
    for (char c = '0'; c <= '9'; ++c) Add(std::string(1, c), c);
    Add("up", SDLK_UP);
    Add("down", SDLK_DOWN);
    Add("left", SDLK_LEFT);
    Add("right", SDLK_RIGHT);
    Add("space", SDLK_SPACE);
    Add("escape", SDLK_ESCAPE);
    Add("return", SDLK_RETURN);
    Add("backspace", SDLK_BACKSPACE);
    Add("tab", SDLK_TAB);
    Add("delete", SDLK_DELETE);
    Add("left shift", SDLK_LSHIFT);
    Add("right shift", SDLK_RSHIFT);
    Add("left ctrl", SDLK_LCTRL);
    Add("right ctrl", SDLK_RCTRL);
    Add("left alt", SDLK_LALT);
    Add("right alt", SDLK_RALT);
    const char* const functionKeys[] = {"f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12"};
    // SDL numbers F1 to F12 consecutively, so SDLK_F1 + 11 is F12.
    for (int i = 0; i < 12; ++i) Add(functionKeys[i], SDLK_F1 + i);
    // An alias, not a new key: keypad enter maps to the existing index and is reported as
    // "return".
    bySdl[SDLK_KP_ENTER] = byName["return"];
  }
  int Find(const std::string& name) const {
    auto it = byName.find(name);
    return it == byName.end() ? -1 : it->second;
  }
};

const KeyTable& Keys() {
  static const KeyTable table;
  return table;
}

// Must be at least the number of names in KeyTable (64: 36 letters and digits, 16 named keys, 12
// function keys), because bitset indexing is unchecked.
constexpr int kMaxKeys = 128;

// One struct for every kind of event. Apply reads just the fields that belong to `kind`; the
// others keep their defaults.
struct Pending {
  enum class Kind { Key, Button, Axis, Pointer, Text, Wheel };
  long applyFrame = 0;
  Kind kind = Kind::Key;
  int index = 0;
  bool down = false;
  float value = 0;
  PointerEvent pointer;
  WheelEvent wheel;
  std::string text;
};

struct State {
  long frame = -1;
  std::bitset<kMaxKeys> keyHeld, keyDown, keyUp;
  std::bitset<Input::kMaxJoystickButtons> buttonHeld, buttonDown, buttonUp;
  float axes[Input::kMaxJoystickAxes] = {};
  std::vector<PointerEvent> pointerEvents;
  // Entries outlive the release, so a pointer's last position can still be read; pointerHeld drops
  // the id on Up.
  std::map<int, glm::vec2> pointerPositions;
  std::map<int, bool> pointerHeld;
  std::vector<std::string> textEvents;
  std::vector<WheelEvent> wheelEvents;
  bool textInput = false;
  void (*textHandler)(bool) = nullptr;
  std::deque<Pending> pending;
};

State& S() {
  static State state;
  return state;
}

// The frame an event injected now is seen by (see the frame rule in Input.h).
long ApplyFrameForNow() { return Time::InFrame() ? Time::FrameCount() + 1 : Time::FrameCount(); }

void Apply(State& s, const Pending& p) {
  switch (p.kind) {
    case Pending::Kind::Key:
      if (p.down) {
        // An edge is recorded on a real change alone, so a repeated down of a held key gives no
        // second keyDown. A press and release applied in the same frame set both edges and leave
        // the key not held.
        if (!s.keyHeld[p.index]) s.keyDown[p.index] = true;
        s.keyHeld[p.index] = true;
      } else {
        if (s.keyHeld[p.index]) s.keyUp[p.index] = true;
        s.keyHeld[p.index] = false;
      }
      break;
    case Pending::Kind::Button:
      if (p.down) {
        if (!s.buttonHeld[p.index]) s.buttonDown[p.index] = true;
        s.buttonHeld[p.index] = true;
      } else {
        if (s.buttonHeld[p.index]) s.buttonUp[p.index] = true;
        s.buttonHeld[p.index] = false;
      }
      break;
    case Pending::Kind::Axis: s.axes[p.index] = p.value; break;
    case Pending::Kind::Pointer:
      s.pointerEvents.push_back(p.pointer);
      s.pointerPositions[p.pointer.id] = p.pointer.position;
      if (p.pointer.phase == PointerEvent::Down) s.pointerHeld[p.pointer.id] = true;
      if (p.pointer.phase == PointerEvent::Up) s.pointerHeld.erase(p.pointer.id);
      break;
    case Pending::Kind::Text: s.textEvents.push_back(p.text); break;
    case Pending::Kind::Wheel: s.wheelEvents.push_back(p.wheel); break;
  }
}

// Rolls the per-frame state over when a new frame has begun, then applies every pending
// event that belongs to this frame or an earlier one.
State& Sync() {
  State& s = S();
  const long frame = Time::FrameCount();
  // Held keys, held buttons, axes and pointer positions carry over. If nothing reads input for
  // some frames, their events are applied together at the next read and count as that frame's.
  if (frame != s.frame) {
    s.frame = frame;
    s.keyDown.reset();
    s.keyUp.reset();
    s.buttonDown.reset();
    s.buttonUp.reset();
    s.pointerEvents.clear();
    s.textEvents.clear();
    s.wheelEvents.clear();
  }
  // The queue is sorted by frame, so the first event that is not yet due ends the loop.
  while (!s.pending.empty() && s.pending.front().applyFrame <= frame) {
    Pending p = std::move(s.pending.front());
    s.pending.pop_front();
    Apply(s, p);
  }
  return s;
}

// Keeps the queue ordered by frame, and by arrival within a frame.
void InsertOrdered(Pending p) {
  auto& q = S().pending;
  // upper_bound places the event behind those of the same frame: a new 5 in a queue of 5, 5, 6
  // goes third. Appending would not do, since InjectKeyDown queues a release one frame ahead.
  auto at = std::upper_bound(q.begin(), q.end(), p.applyFrame,
                             [](long frame, const Pending& e) { return frame < e.applyFrame; });
  q.insert(at, std::move(p));
}

void Push(Pending p) {
  // Overwrites whatever frame the caller had set; events with a frame of their own go to
  // InsertOrdered directly.
  p.applyFrame = ApplyFrameForNow();
  InsertOrdered(std::move(p));
}

int KeyIndex(const std::string& name) { return Keys().Find(name); }

}  // namespace

bool Input::GetKey(const std::string& name) {
  const int i = KeyIndex(name);
  // The index is tested first, so the -1 of an unknown name never reaches the bitset.
  return i >= 0 && Sync().keyHeld[i];
}
bool Input::GetKeyDown(const std::string& name) {
  const int i = KeyIndex(name);
  return i >= 0 && Sync().keyDown[i];
}
bool Input::GetKeyUp(const std::string& name) {
  const int i = KeyIndex(name);
  return i >= 0 && Sync().keyUp[i];
}
bool Input::IsKeyName(const std::string& name) { return KeyIndex(name) >= 0; }
const std::vector<std::string>& Input::KeyNames() { return Keys().names; }

bool Input::GetJoystickButton(int index) {
  return index >= 0 && index < kMaxJoystickButtons && Sync().buttonHeld[index];
}
bool Input::GetJoystickButtonDown(int index) {
  return index >= 0 && index < kMaxJoystickButtons && Sync().buttonDown[index];
}
bool Input::GetJoystickButtonUp(int index) {
  return index >= 0 && index < kMaxJoystickButtons && Sync().buttonUp[index];
}

float Input::GetJoystickAxis(int axis) { return axis >= 0 && axis < kMaxJoystickAxes ? Sync().axes[axis] : 0.0f; }

// The reference is to the shared list, which a later read in a new frame clears. Copy it to keep
// the events.
const std::vector<PointerEvent>& Input::PointerEvents() { return Sync().pointerEvents; }
const std::vector<WheelEvent>& Input::WheelEvents() { return Sync().wheelEvents; }
bool Input::PointerDown(int id) { return Sync().pointerHeld.count(id) > 0; }
glm::vec2 Input::PointerPosition(int id) {
  const State& s = Sync();
  auto it = s.pointerPositions.find(id);
  return it == s.pointerPositions.end() ? glm::vec2(0.0f) : it->second;
}
std::vector<int> Input::PointersDown() {
  std::vector<int> ids;
  // The map is ordered by id, which gives the ascending result.
  for (const auto& [id, held] : Sync().pointerHeld)
    if (held) ids.push_back(id);
  return ids;
}

void Input::StartTextInput() {
  // The flag is kept even without a handler, so TextInputActive also answers correctly when no
  // platform is attached.
  S().textInput = true;
  if (S().textHandler) S().textHandler(true);
}
void Input::StopTextInput() {
  S().textInput = false;
  if (S().textHandler) S().textHandler(false);
}
bool Input::TextInputActive() { return S().textInput; }
const std::vector<std::string>& Input::TextEvents() { return Sync().textEvents; }
void Input::SetTextInputHandler(void (*handler)(bool on)) { S().textHandler = handler; }

bool Input::InjectKey(const std::string& name, bool down) {
  const int i = KeyIndex(name);
  if (i < 0) return false;
  Pending p;
  p.kind = Pending::Kind::Key;
  p.index = i;
  p.down = down;
  Push(std::move(p));
  return true;
}

bool Input::InjectKeyDown(const std::string& name) {
  const int i = KeyIndex(name);
  if (i < 0) return false;
  Pending p;
  p.kind = Pending::Kind::Key;
  p.index = i;
  p.down = true;
  // Both edges are stamped here because Push would put them in the same frame, and the key would
  // never read as held. Injected during frame 7, the press applies in frame 8 and the release in
  // frame 9.
  p.applyFrame = ApplyFrameForNow();
  Pending up = p;
  up.down = false;
  up.applyFrame = p.applyFrame + 1;
  InsertOrdered(std::move(p));
  InsertOrdered(std::move(up));
  return true;
}

bool Input::InjectJoystickButton(int index, bool down) {
  if (index < 0 || index >= kMaxJoystickButtons) return false;
  Pending p;
  p.kind = Pending::Kind::Button;
  p.index = index;
  p.down = down;
  Push(std::move(p));
  return true;
}

bool Input::InjectJoystickAxis(int axis, float value) {
  if (axis < 0 || axis >= kMaxJoystickAxes) return false;
  Pending p;
  p.kind = Pending::Kind::Axis;
  p.index = axis;
  // NaN fails both range tests and is not equal to itself, so it becomes 0.
  p.value = value > 1.0f ? 1.0f : value < -1.0f ? -1.0f : (value == value ? value : 0.0f);
  Push(std::move(p));
  return true;
}

void Input::InjectPointer(const PointerEvent& event) {
  Pending p;
  p.kind = Pending::Kind::Pointer;
  p.pointer = event;
  Push(std::move(p));
}

void Input::InjectWheel(const WheelEvent& event) {
  Pending p;
  p.kind = Pending::Kind::Wheel;
  p.wheel = event;
  Push(std::move(p));
}

void Input::InjectText(const std::string& utf8) {
  if (utf8.empty()) return;
  Pending p;
  p.kind = Pending::Kind::Text;
  p.text = utf8;
  Push(std::move(p));
}

void Input::Reset() {
  State& s = S();
  // The handler belongs to the platform side and is not installed again after a reset. The text
  // flag falls back to false without a call to the handler.
  auto handler = s.textHandler;
  s = State{};
  s.textHandler = handler;
}

const std::string& Input::NameOfSdlKey(int sdlKeycode) {
  // The function returns a reference, so the empty result needs storage that outlives the call.
  static const std::string none;
  const auto& table = Keys();
  auto it = table.bySdl.find(sdlKeycode);
  return it == table.bySdl.end() ? none : table.names[it->second];
}

}  // namespace arena
