/*
 * Turns input into calls on interface components, and the canvas trees into triangles. A pointer
 * position is hit-tested against the screen canvases, the node found leads to handlers at or above
 * it, and those found at the press are kept per pointer id until the release. Moves and releases
 * act on that record; only the final click check searches again. One text field at a time can hold
 * the focus, which brings it typed text, editing keys and a caret. Hit testing and drawing walk
 * the same trees in opposite orders, so their rules for masks and nested canvases must stay in
 * step.
 */
#include "platform/ui/UiService.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiRenderBridge.h"

namespace arena {
namespace {

// True when node's touches pass through: the nearest Selectable at or above it (up to its
// canvas) is not interactable.
bool PassesThrough(const Node* node) {
  for (const Node* n = node; n; n = n->Parent()) {
    // The first Selectable met decides alone; the loop does not ask those further up.
    if (const Selectable* s = n->GetComponent<Selectable>()) return !s->IsInteractable();
    if (n->GetComponent<Canvas>()) break;
  }
  return false;
}

// One enabled group that does not block raycasts is enough. HitNode asks before it visits
// children, so the whole subtree drops out of hit testing.
bool GroupBlocksNothing(const Node* node) {
  for (const CanvasGroup* g : node->GetComponents<CanvasGroup>())
    if (g->Enabled() && !g->BlocksRaycasts()) return true;
  return false;
}

// Searches in reverse drawing order: children from last to first, then the node's own graphics
// from last to first, so the first hit is the one drawn on top. p is in canvas units. isRoot lets
// the canvas's own node past the check that stops at nested canvases.
const Node* HitNode(const Node* node, glm::vec2 p, bool isRoot) {
  if (!node->ActiveInHierarchy()) return nullptr;
  if (!isRoot && node->GetComponent<Canvas>()) return nullptr;  // another canvas's tree
  if (GroupBlocksNothing(node)) return nullptr;
  const RectMask* mask = node->GetComponent<RectMask>();
  // A mask cuts off only the children, as in DrawNode; the node's own graphics are still tested.
  const bool clipped = mask && mask->Enabled() && !NodeRect(node).Contains(p);
  const auto& children = node->Children();
  if (!clipped)
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      if (const Node* hit = HitNode(*it, p, false)) return hit;
  const auto graphics = node->GetComponents<Graphic>();
  for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
    const Graphic* g = *it;
    if (!g->Enabled() || !g->RaycastTarget() || !g->HitTest(p)) continue;
    // Returning null sends the caller on to the siblings and parents beneath, which is how the
    // touch passes through.
    if (PassesThrough(node)) return nullptr;
    return node;
  }
  return nullptr;
}

// The delta runs from last to the current position: from (100, 50) to (104, 47) it is (4, -3).
PointerEventData EventData(const UiService::Pointer& p, glm::vec2 pressPosition, glm::vec2 last) {
  PointerEventData e;
  e.pointerId = p.id;
  e.position = p.position;
  e.pressPosition = pressPosition;
  e.delta = p.position - last;
  return e;
}

// A cross-cast, null for a component that is not a handler. Press records hold only components
// that FindHandler has already matched with the same cast, so their callers use the result
// unchecked.
PointerHandler* AsHandler(Component* c) { return dynamic_cast<PointerHandler*>(c); }

}  // namespace

UiService::UiService(bool drawWithRenderer) {
  // Without the bridge nothing is submitted to the renderer, but BuildGeometry can still be called
  // directly.
  if (drawWithRenderer) bridge_ = std::make_unique<UiRenderBridge>(*this);
}

// Clearing the focus here resets the field's flag and stops text input while the service's members
// still exist.
UiService::~UiService() { SetFocus(nullptr); }

UiService* UiService::Current() {
  Engine* engine = Engine::Current();
  return engine ? engine->FindService<UiService>() : nullptr;
}

void UiService::PollEvents() {
  // Iterates over a copy, so handlers run by HandlePointer cannot disturb the loop. Pointers come
  // before text, so a field focused by a tap receives text typed in the same frame.
  const std::vector<PointerEvent> events = Input::PointerEvents();
  for (const PointerEvent& e : events) {
    Pointer p;
    p.id = e.id;
    p.position = e.position;
    p.phase = e.phase == PointerEvent::Down ? Pointer::Phase::Down
              : e.phase == PointerEvent::Up ? Pointer::Phase::Up
                                            : Pointer::Phase::Move;
    HandlePointer(p);
  }
  for (const WheelEvent& w : std::vector<WheelEvent>(Input::WheelEvents())) HandleWheel(w.position, w.delta);
  if (!Focused()) return;
  for (const std::string& text : std::vector<std::string>(Input::TextEvents())) HandleText(text);
  // Each HandleKey call looks up the focus again, so a key that ends the editing leaves the later
  // ones without effect.
  if (Input::GetKeyDown("backspace")) HandleKey(EditKey::Backspace);
  if (Input::GetKeyDown("return")) HandleKey(EditKey::Return);
  if (Input::GetKeyDown("escape")) HandleKey(EditKey::Escape);
}

void UiService::AfterUpdate(float /*deltaTime*/) {
  InputField* f = Focused();
  if (focused_ && (!f || !f->IsInteractable())) SetFocus(nullptr);
}

void UiService::SceneUnloading(const std::string& /*scene*/) {
  // Held presses end silently, without PointerUp, EndDrag or a click; later moves and releases
  // with those ids find no record and are ignored.
  presses_.clear();
  SetFocus(nullptr);
}

// --- routing ---

std::vector<Canvas*> UiService::ScreenCanvases() {
  std::vector<Canvas*> out;
  for (Canvas* c : FindAll<Canvas>())
    if (c->IsActiveAndEnabled() && c->Mode() == Canvas::RenderMode::Screen) out.push_back(c);
  // The stable sort keeps canvases of equal order in the order FindAll gave, the same rule
  // BuildGeometry uses, so what is drawn last is also hit first.
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->SortOrder() < b->SortOrder(); });
  return out;
}

Node* UiService::Raycast(glm::vec2 windowPixels) const {
  const auto canvases = ScreenCanvases();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    const Canvas* c = *it;
    // Each canvas has its own scale, so the window point is converted again for every canvas
    // tried.
    if (const Node* hit = HitNode(c->GetNode(), c->ScreenToCanvas(windowPixels), true)) return const_cast<Node*>(hit);
  }
  return nullptr;
}

Component* UiService::FindHandler(const Node* node, PointerHandler::Kind kind) {
  for (const Node* n = node; n; n = n->Parent()) {
    for (const auto& c : n->Components()) {
      const PointerHandler* h = dynamic_cast<const PointerHandler*>(c.get());
      // Disabled handlers are skipped and the search goes on upward, but a non-interactable one is
      // returned, so that it can swallow the event.
      if (h && c->IsActiveAndEnabled() && h->HandlesPointer(kind)) return c.get();
    }
    // Tested after the components, so handlers on the canvas node itself still count.
    if (n->GetComponent<Canvas>()) break;
  }
  return nullptr;
}

bool UiService::Accepts(const Component* handler) {
  if (!handler || !handler->IsActiveAndEnabled()) return false;
  // A Selectable answers for itself; other handlers depend only on the canvas groups around their
  // node.
  if (const auto* s = dynamic_cast<const Selectable*>(handler)) return s->IsInteractable();
  return CanvasGroup::InteractableAt(handler->GetNode());
}

Component* UiService::HandlerAt(glm::vec2 windowPixels, PointerHandler::Kind kind) const {
  const Node* hit = Raycast(windowPixels);
  return hit ? FindHandler(hit, kind) : nullptr;
}

void UiService::HandlePointer(const Pointer& p) {
  switch (p.phase) {
    case Pointer::Phase::Down: return PointerDownAt(p);
    case Pointer::Phase::Move: return PointerMoveAt(p);
    case Pointer::Phase::Up: return PointerUpAt(p);
  }
}

void UiService::PointerDownAt(const Pointer& p) {
  if (presses_.count(p.id)) {  // a lost release: end the old press first
    Pointer up = p;
    up.phase = Pointer::Phase::Up;
    // The old press is released where it was last seen, so the new press point does not count as
    // movement and the delta is zero.
    up.position = presses_[p.id].lastPosition;
    PointerUpAt(up);
  }
  using K = PointerHandler::Kind;
  const Node* hit = Raycast(p.position);
  Press press;
  press.pressPosition = press.lastPosition = p.position;
  if (hit) {
    press.down = FindHandler(hit, K::Down);
    press.click = FindHandler(hit, K::Click);
    press.drag = FindHandler(hit, K::Drag);
  }
  // A tap anywhere but the focused field ends its editing.
  if (InputField* f = Focused(); f && press.click.Get() != f && press.down.Get() != f) SetFocus(nullptr);
  // Handlers are filtered after the search, so a refusing one is not replaced by one further up.
  // It stays out of this press even if it becomes interactable before the release.
  for (Ref<Component>* r : {&press.down, &press.click, &press.drag})
    if (!Accepts(r->Get())) r->Reset();
  // Stored before the handler runs, so AnyPointerDown is already true inside PointerDown.
  presses_[p.id] = press;
  if (Component* c = press.down.Get()) AsHandler(c)->PointerDown(EventData(p, p.position, p.position));
}

void UiService::PointerMoveAt(const Pointer& p) {
  auto it = presses_.find(p.id);
  // Moves of a pointer that is not pressed do nothing.
  if (it == presses_.end()) return;
  Press& press = it->second;
  // Must be built before lastPosition is overwritten, or the delta would be zero.
  const PointerEventData e = EventData(p, press.pressPosition, press.lastPosition);
  press.lastPosition = p.position;
  Component* c = press.drag.Get();
  if (!c || !Accepts(c)) return;
  PointerHandler* h = AsHandler(c);
  if (!press.dragging) {
    // With a threshold of 10, a press at (100, 100) starts dragging at (106, 108), where the
    // distance is exactly 10.
    if (glm::length(p.position - press.pressPosition) < h->DragThreshold()) return;
    press.dragging = true;
    PointerEventData begin = e;
    // The drag begins at the press point; the Drag call that follows reports the current position.
    begin.position = press.pressPosition;
    h->BeginDrag(begin);
    if (!press.drag.Get()) return;  // the listener destroyed it
  }
  h->Drag(e);
}

void UiService::PointerUpAt(const Pointer& p) {
  auto it = presses_.find(p.id);
  if (it == presses_.end()) return;
  // Copied and erased before any handler runs, so handlers see the pointer as released and may
  // clear presses_ without harm to this call.
  const Press press = it->second;
  presses_.erase(it);
  const PointerEventData e = EventData(p, press.pressPosition, press.lastPosition);
  // The release always reaches what was pressed, so its pressed look ends even if it was
  // hidden or disabled meanwhile.
  if (Component* c = press.down.Get()) AsHandler(c)->PointerUp(e);
  if (press.dragging)
    if (Component* c = press.drag.Get(); c && c->IsActiveAndEnabled()) AsHandler(c)->EndDrag(e);
  Component* click = press.click.Get();
  if (!click || press.dragging || !Accepts(click)) return;
  // A click needs the release over the same click handler, not the same node: pressing a button's
  // label and releasing on its background still counts.
  const Node* hit = Raycast(p.position);
  if (hit && FindHandler(hit, PointerHandler::Kind::Click) == click) AsHandler(click)->PointerClick(e);
}

// Scroll views that are disabled or in a non-interactable group are passed over, so an outer one
// on the same canvas can take the wheel.
void UiService::HandleWheel(glm::vec2 windowPixels, glm::vec2 notches) {
  for (const Node* n = Raycast(windowPixels); n; n = n->Parent()) {
    ScrollRect* scroll = n->GetComponent<ScrollRect>();
    if (scroll && scroll->IsActiveAndEnabled() && CanvasGroup::InteractableAt(n)) return scroll->Wheel(notches);
    if (n->GetComponent<Canvas>()) return;
  }
}

// --- focus and typing ---

InputField* UiService::Focused() const { return focused_.Get(); }

void UiService::SetFocus(InputField* field) {
  InputField* old = focused_.Get();
  if (old == field) return;
  // Cleared before the old field is told, so Focused() no longer returns it during that call.
  focused_.Reset();
  if (old) old->SetFocusedFlag(false);
  // A field that is not interactable gets no focus, yet the old field still loses it and text
  // input stops.
  if (field && field->IsInteractable()) {
    focused_ = field;
    field->SetFocusedFlag(true);
    Input::StartTextInput();
  } else if (old) {
    Input::StopTextInput();
  }
}

void UiService::HandleText(const std::string& utf8) {
  if (InputField* f = Focused()) f->InsertText(utf8);
}

void UiService::HandleKey(EditKey key) {
  InputField* f = Focused();
  if (!f) return;
  switch (key) {
    case EditKey::Backspace: return f->Backspace();
    case EditKey::Return: return f->Submit();
    case EditKey::Escape: return f->Cancel();
  }
}

// --- drawing ---

void UiService::BuildGeometry(UiGeometry& out, glm::ivec2 windowSize, const glm::mat4& cameraView) const {
  std::vector<Canvas*> all = FindAll<Canvas>();
  std::stable_sort(all.begin(), all.end(), [](Canvas* a, Canvas* b) {
    // World canvases first (drawn inside the 3D pass), then screen canvases by order.
    const bool aw = a->Mode() == Canvas::RenderMode::World, bw = b->Mode() == Canvas::RenderMode::World;
    // World canvases go first whatever their sort order, which only ranks canvases of the same
    // mode.
    if (aw != bw) return aw;
    return a->SortOrder() < b->SortOrder();
  });
  for (const Canvas* c : all)
    if (c->IsActiveAndEnabled()) DrawCanvas(out, *c, windowSize, cameraView);
}

void UiService::DrawCanvas(UiGeometry& out, const Canvas& canvas, glm::ivec2 windowSize, const glm::mat4& view) const {
  if (canvas.Mode() == Canvas::RenderMode::World) {
    // World canvases use one pixel per unit, and the final false turns masks off.
    out.BeginCanvas(canvas.CanvasToWorld(view), true);
    DrawNode(out, canvas.GetNode(), 1.0f, 1.0f, nullptr, false);
    return;
  }
  const float s = canvas.ScaleFactor();
  // Interface units -> window pixels -> clip space.
  glm::mat4 toClip(1.0f);
  // In a window 800 wide, pixel 0 maps to -1 and pixel 800 to 1. The y factor is negative because
  // pixels run down while clip space runs up. The lower bound of 1 avoids dividing by zero.
  toClip[0][0] = 2.0f / static_cast<float>(std::max(1, windowSize.x));
  toClip[1][1] = -2.0f / static_cast<float>(std::max(1, windowSize.y));
  toClip[3][0] = -1.0f;
  toClip[3][1] = 1.0f;
  // The scale applies first: at factor 2, unit 100 becomes pixel 200, which is -0.5 in that
  // window.
  out.BeginCanvas(toClip * glm::scale(glm::mat4(1.0f), glm::vec3(s, s, 1.0f)), false);
  DrawNode(out, canvas.GetNode(), 1.0f, s, nullptr, true);
  out.SetScissor(nullptr);
}

void UiService::DrawNode(UiGeometry& out, const Node* node, float alpha, float pixelsPerUnit, const glm::ivec4* clip,
                         bool screen) const {
  if (!node->ActiveInHierarchy()) return;
  // Under a parent alpha of 0.5, a group of 0.8 gives 0.4, or 0.8 if it ignores parent groups.
  for (const CanvasGroup* g : node->GetComponents<CanvasGroup>())
    if (g->Enabled()) alpha = g->IgnoreParentGroups() ? g->Alpha() : alpha * g->Alpha();
  for (Selectable* s : node->GetComponents<Selectable>())
    if (s->Enabled()) alpha *= s->RefreshLook();
  // Ends the whole subtree, including the caret.
  if (alpha <= 0.0f) return;
  for (const Graphic* g : node->GetComponents<Graphic>())
    if (g->Enabled()) g->Draw(out, alpha, pixelsPerUnit);
  // A mask clips the children to its rect in window pixels, within any clip above it.
  glm::ivec4 childClip{0};
  const glm::ivec4* inner = clip;
  if (const RectMask* mask = node->GetComponent<RectMask>(); mask && mask->Enabled() && screen) {
    // Rounds outward so partly covered pixels stay visible: x 10.3, width 20.5 at scale 1.5 spans
    // 15.45 to 46.2, giving pixels 15 to 47.
    const UiRect r = NodeRect(node);
    glm::ivec2 lo{static_cast<int>(std::floor(r.x * pixelsPerUnit)), static_cast<int>(std::floor(r.y * pixelsPerUnit))};
    glm::ivec2 hi{static_cast<int>(std::ceil((r.x + r.width) * pixelsPerUnit)),
                  static_cast<int>(std::ceil((r.y + r.height) * pixelsPerUnit))};
    if (clip) {
      lo = glm::max(lo, glm::ivec2(clip->x, clip->y));
      hi = glm::min(hi, glm::ivec2(clip->x + clip->z, clip->y + clip->w));
    }
    // Clips that do not meet would give a negative size; zero marks them as empty for the test
    // below.
    childClip = {lo.x, lo.y, std::max(0, hi.x - lo.x), std::max(0, hi.y - lo.y)};
    inner = &childClip;
  }
  const bool hidden = inner && (inner->z == 0 || inner->w == 0);  // nothing of the children shows
  for (const Node* child : node->Children()) {
    // A nested canvas is drawn by BuildGeometry under its own transform, so drawing it here would
    // show it twice.
    if (hidden || child->GetComponent<Canvas>()) continue;
    out.SetScissor(inner);  // also after a child whose own mask changed it
    DrawNode(out, child, alpha, pixelsPerUnit, inner, screen);
  }
  // Back to the clip from above, so this node's own mask does not cut the caret.
  out.SetScissor(clip);
  if (const InputField* f = Focused(); f && f->GetNode() == node) DrawCaret(out, *f, alpha);
}

void UiService::DrawCaret(UiGeometry& out, const InputField& field, float alpha) const {
  const Label* label = field.TextLabel();
  if (!label || !label->IsActiveAndEnabled()) return;
  // Blinks about twice a second on the real clock (it blinks in a paused game too).
  if (std::fmod(Time::UnscaledTime(), 1.06) > 0.53) return;
  const glm::vec2 at = label->EndOfText();
  const float h = label->FontSize() * 1.1f;
  const glm::vec4 color = label->Color() * glm::vec4(1, 1, 1, alpha);
  // The width follows the font but stays at least 2 units: size 20 gives 2, size 40 gives 2.8.
  out.AddQuad({at.x + 2.0f, at.y, std::max(2.0f, label->FontSize() * 0.07f), h}, {0, 0}, {1, 1}, color,
              UiGeometry::Texture{});
}

}  // namespace arena
