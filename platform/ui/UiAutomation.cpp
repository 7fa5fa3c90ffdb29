/*
 * Runs script lines as simulated pointers, text and keys sent to the interface service. Commands
 * that touch an element first go through Resolve, which either yields a point that reaches the
 * right handler or a message for the failed line. Click and drag spread over several calls by
 * returning Wait, and keep their pointer in static variables between calls. Press and release are
 * separate lines that share the HeldPresses map.
 */
#include "platform/ui/UiAutomation.h"

#include <cmath>
#include <map>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/core/ScriptRunner.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiService.h"

namespace arena {
namespace {

using Result = ScriptRunner::Result;
using Kind = PointerHandler::Kind;

// Automation pointers use ids far above any finger's.
constexpr int kFirstPointer = 1000;
// Number of Move events in a drag; the release comes one call after the last of them.
constexpr int kDragSteps = 6;

struct Held {
  int pointer;
  glm::vec2 position;
};
// Keyed by the path as written in the script, so a release must spell it exactly as its press did.
std::map<std::string, Held>& HeldPresses() {
  static std::map<std::string, Held> held;
  return held;
}

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::Down:
    case Kind::Up: return "presses";
    case Kind::Click: return "clicks";
    case Kind::Drag: return "drags";
  }
  return "touches";
}

// Finds the element and the point to touch, or says why it cannot be touched.
struct Target {
  Node* node = nullptr;
  Component* handler = nullptr;
  glm::vec2 point{0};
  Canvas* canvas = nullptr;
};

// The checks run from general to specific, so the message names the first obstacle. Callers may
// use UiService::Current() without a null check right after success, since a missing service fails
// here. The target is written on success alone.
bool Resolve(const std::string& path, Kind kind, Target* t, std::string* why) {
  UiService* ui = UiService::Current();
  if (!ui) {
    *why = "no interface service is running";
    return false;
  }
  Node* node = Scene::Find(path);
  if (!node) {
    *why = "no node at '" + path + "'";
    return false;
  }
  if (!node->ActiveInHierarchy()) {
    // Climbs to the nearest node that is itself switched off; the message names it when it is an
    // ancestor rather than the node asked for.
    const Node* off = node;
    while (off && off->ActiveSelf()) off = off->Parent();
    *why = "'" + path + "' is hidden" + (off && off != node ? " ('" + off->Path() + "' is inactive)" : "");
    return false;
  }
  Canvas* canvas = Canvas::Of(node);
  if (!canvas || !canvas->IsActiveAndEnabled()) {
    *why = "'" + path + "' is not on a shown canvas";
    return false;
  }
  if (canvas->Mode() == Canvas::RenderMode::World) {
    *why = "'" + path + "' is on a world canvas, which takes no touches";
    return false;
  }
  // The handler may sit on an ancestor, so the path of a label inside a button resolves to the
  // button.
  Component* handler = UiService::FindHandler(node, kind);
  if (!handler) {
    *why = std::string("nothing at or above '") + path + "' takes " + KindName(kind);
    return false;
  }
  if (!UiService::Accepts(handler)) {
    *why = "'" + path + "' is not interactable" +
           (handler->GetNode() != node ? " (its " + handler->TypeName() + " on '" + handler->GetNode()->Path() + "')"
                                       : std::string());
    return false;
  }
  // The point is the centre of the named node, not of the handler's node.
  const glm::vec2 point = canvas->CanvasToScreen(NodeRect(node).Center());
  // The far edges are excluded: in a window 800 wide, x may run from 0 up to but not including
  // 800.
  if (point.x < 0 || point.y < 0 || point.x >= Screen::Width() || point.y >= Screen::Height()) {
    *why = Str("the centre of '", path, "' (", point.x, ", ", point.y, ") is outside the window");
    return false;
  }
  const Node* hit = ui->Raycast(point);
  if (!hit) {
    *why = "nothing at the centre of '" + path + "' receives touches";
    return false;
  }
  // Compares handlers rather than nodes: a button's own label may be hit first and still leads to
  // the same button, while a panel on top leads elsewhere.
  if (UiService::FindHandler(hit, kind) != handler) {
    *why = "'" + path + "' is covered by '" + hit->Path() + "'";
    return false;
  }
  *t = {node, handler, point, canvas};
  return true;
}

UiService::Pointer MakePointer(int id, UiService::Pointer::Phase phase, glm::vec2 at) {
  UiService::Pointer p;
  p.id = id;
  p.phase = phase;
  p.position = at;
  return p;
}

// Each call gives a new id, so a click or drag can run while presses are still held without being
// taken for the same pointer.
int NextPointerId() {
  static int next = kFirstPointer;
  return next++;
}

// The first call, with frames at 0, presses; the next one releases the same pointer at the same
// point, even if the element has moved or vanished meanwhile.
Result Click(ScriptRunner::Call& call) {
  static int pointer = 0;
  static glm::vec2 at{0};
  UiService* ui = UiService::Current();
  if (call.frames == 0) {
    Target t;
    std::string why;
    if (!Resolve(call.args[0], Kind::Click, &t, &why)) return Result::Fail(why);
    pointer = NextPointerId();
    at = t.point;
    ui->HandlePointer(MakePointer(pointer, UiService::Pointer::Phase::Down, at));
    return Result::Wait();
  }
  if (ui) ui->HandlePointer(MakePointer(pointer, UiService::Pointer::Phase::Up, at));
  return Result::Done();
}

Result Press(ScriptRunner::Call& call) {
  const std::string& path = call.args[0];
  // One press per path, but different paths can be held together, each with its own pointer.
  if (HeldPresses().count(path)) return Result::Fail("'" + path + "' is already pressed");
  Target t;
  std::string why;
  if (!Resolve(path, Kind::Down, &t, &why)) return Result::Fail(why);
  const int id = NextPointerId();
  HeldPresses()[path] = {id, t.point};
  UiService::Current()->HandlePointer(MakePointer(id, UiService::Pointer::Phase::Down, t.point));
  return Result::Done();
}

Result Release(ScriptRunner::Call& call) {
  const std::string& path = call.args[0];
  auto it = HeldPresses().find(path);
  if (it == HeldPresses().end()) return Result::Fail("'" + path + "' was not pressed by a press line");
  const Held held = it->second;
  // Forgotten before the service is checked, so the path can be pressed again even if this release
  // fails.
  HeldPresses().erase(it);
  UiService* ui = UiService::Current();
  if (!ui) return Result::Fail("no interface service is running");
  // Uses the stored position and does not resolve the path again, so an element hidden by its own
  // press can still be released.
  ui->HandlePointer(MakePointer(held.pointer, UiService::Pointer::Phase::Up, held.position));
  return Result::Done();
}

bool ParseNumber(const std::string& text, float* out) {
  char* end = nullptr;
  const float v = std::strtof(text.c_str(), &end);
  // The end check rejects trailing characters as in "12px". Empty text needs its own test, because
  // there the end is already the terminator.
  if (text.empty() || *end != '\0' || !std::isfinite(v) || std::abs(v) > 1e6f) return false;
  *out = v;
  return true;
}

// Both numbers are parsed before anything is pressed, so a bad line leaves no pointer down. The
// distance is scaled from interface units to pixels: at scale factor 2, a DX of 30 moves the
// pointer 60 pixels.
Result DragLine(ScriptRunner::Call& call) {
  static int pointer = 0;
  static glm::vec2 from{0}, by{0};
  UiService* ui = UiService::Current();
  if (call.frames == 0) {
    glm::vec2 delta;
    if (!ParseNumber(call.args[1], &delta.x) || !ParseNumber(call.args[2], &delta.y))
      return Result::Fail("drag needs two numbers DX DY, got '" + call.args[1] + "' '" + call.args[2] + "'");
    Target t;
    std::string why;
    if (!Resolve(call.args[0], Kind::Drag, &t, &why)) return Result::Fail(why);
    pointer = NextPointerId();
    from = t.point;
    by = delta * t.canvas->ScaleFactor();
    ui->HandlePointer(MakePointer(pointer, UiService::Pointer::Phase::Down, from));
    return Result::Wait();
  }
  if (!ui) return Result::Fail("no interface service is running");
  // Calls 1 to 6 move to 1/6, 2/6 and so on up to the full distance, and call 7 releases there. A
  // DX of 60 at scale 1 advances 10 pixels per call.
  const float f = static_cast<float>(std::min(call.frames, kDragSteps)) / kDragSteps;
  if (call.frames <= kDragSteps) {
    ui->HandlePointer(MakePointer(pointer, UiService::Pointer::Phase::Move, from + by * f));
    return Result::Wait();
  }
  ui->HandlePointer(MakePointer(pointer, UiService::Pointer::Phase::Up, from + by));
  return Result::Done();
}

Result Type(ScriptRunner::Call& call) {
  const std::string& path = call.args[0];
  Target t;
  std::string why;
  if (!Resolve(path, Kind::Click, &t, &why)) return Result::Fail(why);
  auto* field = dynamic_cast<InputField*>(t.handler);
  if (!field) return Result::Fail("'" + path + "' is not a text field");
  UiService* ui = UiService::Current();
  ui->SetFocus(field);
  // Checked before typing, so the text is not sent while something else has the focus.
  if (ui->Focused() != field) return Result::Fail("'" + path + "' did not take the focus");
  ui->HandleText(call.args.size() > 1 ? call.args[1] : "");
  ui->HandleKey(UiService::EditKey::Return);
  return Result::Done();
}

// Skips Resolve, so it can read a node that is hidden, covered or not interactable. A text field
// on the node takes precedence over a label.
Result ExpectText(ScriptRunner::Call& call) {
  const std::string& path = call.args[0];
  const std::string want = call.args.size() > 1 ? call.args[1] : "";
  const Node* node = Scene::Find(path);
  if (!node) return Result::Fail("no node at '" + path + "'");
  std::string found;
  if (const auto* field = node->GetComponent<InputField>()) {
    found = field->Text();
  } else if (const auto* label = node->GetComponentInChildren<Label>(true)) {
    found = label->Text();
  } else {
    return Result::Fail("'" + path + "' has no label");
  }
  if (found != want) return Result::Fail("'" + path + "' shows \"" + found + "\", expected \"" + want + "\"");
  return Result::Done();
}

}  // namespace

// The handlers index their required arguments unchecked and rely on the counts given here. The
// text commands accept a lone PATH and then treat TEXT as empty.
void RegisterUiAutomation() {
  ScriptRunner::RegisterCommand("click", {1, 1, false, "click PATH", Click});
  ScriptRunner::RegisterCommand("press", {1, 1, false, "press PATH", Press});
  ScriptRunner::RegisterCommand("release", {1, 1, false, "release PATH", Release});
  ScriptRunner::RegisterCommand("drag", {3, 3, false, "drag PATH DX DY", DragLine});
  ScriptRunner::RegisterCommand("type", {1, 2, true, "type PATH TEXT", Type});
  ScriptRunner::RegisterCommand("expect-text", {1, 2, true, "expect-text PATH TEXT", ExpectText});
}

}  // namespace arena
