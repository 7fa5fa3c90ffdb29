/*
 * Runs a layered state machine over a shared controller and writes the resulting pose to bone
 * nodes. SetController turns the controller's names into index plans and puts the layers in their
 * default states. Advance then moves each layer's time, fires the events it passed and tries a
 * transition, while ApplyPose binds bones by name on first use and stacks the layers on the rest
 * pose. Event handlers may call back in and change states or the controller, so each entry into a
 * state takes a new serial, by which the running code notices the change.
 */
#include "platform/anim/Animator.h"
#include "platform/core/World.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace arena {

namespace {
using Type = AnimatorController::ParameterType;
using Mode = AnimatorController::Condition::Mode;

// The live ones of the current world (each game client has its own).
struct LiveAnimators {
  std::vector<Animator*> list;
};
std::vector<Animator*>& Live() { return World::Current().State<LiveAnimators>().list; }

// CurrentStateName returns a reference, so its empty result needs a string that outlives the call.
const std::string& EmptyName() {
  static const std::string empty;
  return empty;
}

float Finite(float v, float fallback = 0.0f) { return std::isfinite(v) ? v : fallback; }

// Searches depth first and does not test the starting node itself. Where names repeat, a match
// deep under the first child wins over the second child.
Node* FindDescendant(Node* node, const std::string& name) {
  for (Node* child : node->Children()) {
    if (child->Name() == name) return child;
    if (Node* found = FindDescendant(child, name)) return found;
  }
  return nullptr;
}
}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) { SetController(std::move(controller)); }

Animator::~Animator() {
  auto& live = Live();
  // Does nothing if OnDeactivate has already taken this animator off the list.
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

// The order matters: the bones are restored while bones_ still holds their rest poses, and Plan
// runs after controller_ is assigned because the plan keeps pointers into it. Parameters return to
// their defaults, so values set for the former controller are lost.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  if (controller) {
    const auto problems = controller->Validate();
    std::string joined;
    for (const auto& p : problems) joined += p + "; ";
    ARENA_ASSERT(problems.empty(), "invalid animator controller: " + joined);
  }
  // Give the bones back their rest pose before another controller binds them.
  for (Bone& b : bones_)
    if (Node* n = b.node.Get()) {
      n->SetLocalPosition(b.restPosition);
      n->SetLocalRotation(b.restRotation);
    }
  bones_.clear();
  boneIndex_.clear();
  inMask_.clear();
  tracks_.clear();
  bound_ = false;
  posedSinceLive_ = false;
  controller_ = std::move(controller);
  values_.clear();
  // values_ follows the order of Parameters(), so an index from FindParameter addresses both.
  if (controller_)
    for (const auto& p : controller_->Parameters()) values_.push_back(p.defaultValue);
  Plan();
  ResetLayers();
}

// Resolves state and parameter names to indices once, so that the per-frame code compares integers
// instead of searching strings.
void Animator::Plan() {
  plan_.clear();
  if (!controller_) return;
  for (const auto& layer : controller_->Layers()) {
    LayerPlan& lp = plan_.emplace_back();
    const int states = static_cast<int>(layer.states.size());
    lp.fromState.resize(static_cast<size_t>(states));
    for (const auto& state : layer.states) {
      // States sharing a name get the same index here, which lets TakeTransition recognise a
      // transition to the current state by name while comparing integers.
      lp.firstOfName.push_back(layer.FindState(state.name));
      lp.speedParameter.push_back(state.speedParameter.empty() ? -1 : controller_->FindParameter(state.speedParameter));
    }
    for (const auto& t : layer.transitions) {
      const int index = static_cast<int>(lp.transitions.size());
      TransitionPlan& tp = lp.transitions.emplace_back();
      // Points into the controller, which controller_ keeps alive; the plan therefore has to be
      // rebuilt whenever controller_ changes.
      tp.def = &t;
      tp.to = layer.FindState(t.to);
      for (const auto& c : t.conditions) {
        const int i = controller_->FindParameter(c.parameter);
        tp.parameters.push_back(i);
        // Triggers are listed apart from the other parameters so that taking the transition resets
        // them and leaves bools and numbers alone.
        if (i >= 0 && controller_->Parameters()[static_cast<size_t>(i)].type == Type::Trigger) tp.triggers.push_back(i);
      }
      // A transition without a source state applies from any state. Both kinds of list keep the
      // controller's order, and that order decides which of several ready transitions is taken.
      if (t.from.empty()) {
        lp.anyState.push_back(index);
        continue;
      }
      for (int s = 0; s < states; ++s)
        if (layer.states[static_cast<size_t>(s)].name == t.from) lp.fromState[static_cast<size_t>(s)].push_back(index);
    }
  }
}

void Animator::ResetLayers() {
  layers_.clear();
  if (!controller_) return;
  for (const auto& layer : controller_->Layers()) {
    LayerState ls;
    ls.state = layer.DefaultStateIndex();
    ls.weight = layer.weight;
    // A reset counts as an entry too, so an event loop still running over the former layers sees a
    // different serial and stops.
    ls.serial = ++entries_;
    layers_.push_back(ls);
  }
}

// --- parameters ---

int Animator::ParameterIndex(const std::string& name, Type type) const {
  const int i = controller_ ? controller_->FindParameter(name) : -1;
  const bool fits = i >= 0 && controller_->Parameters()[static_cast<size_t>(i)].type == type;
  if (fits) return i;
  // Callers may ask each frame, so a failed lookup is logged once per name. Asking for that name
  // again with another wrong type logs nothing more.
  if (std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
    warned_.push_back(name);
    Log::Warning(Str("animator on '", GetNode() ? GetNode()->Name() : "?", "': no ",
                     type == Type::Bool    ? "bool"
                     : type == Type::Int   ? "int"
                     : type == Type::Float ? "float"
                                           : "trigger",
                     " parameter '", name, "'"));
  }
  return -1;
}

void Animator::SetBool(const std::string& name, bool value) {
  if (int i = ParameterIndex(name, Type::Bool); i >= 0) values_[static_cast<size_t>(i)] = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(const std::string& name) const {
  const int i = ParameterIndex(name, Type::Bool);
  return i >= 0 && values_[static_cast<size_t>(i)] != 0.0f;
}
void Animator::SetInteger(const std::string& name, int value) {
  // Integers are kept as floats, which hold whole numbers exactly up to 16777216 in magnitude.
  if (int i = ParameterIndex(name, Type::Int); i >= 0) values_[static_cast<size_t>(i)] = static_cast<float>(value);
}
int Animator::GetInteger(const std::string& name) const {
  const int i = ParameterIndex(name, Type::Int);
  return i >= 0 ? static_cast<int>(values_[static_cast<size_t>(i)]) : 0;
}
void Animator::SetFloat(const std::string& name, float value) {
  if (int i = ParameterIndex(name, Type::Float); i >= 0) values_[static_cast<size_t>(i)] = Finite(value);
}
float Animator::GetFloat(const std::string& name) const {
  const int i = ParameterIndex(name, Type::Float);
  return i >= 0 ? values_[static_cast<size_t>(i)] : 0.0f;
}
void Animator::SetTrigger(const std::string& name) {
  // Stays set until a transition that tests it is taken, ResetTrigger clears it or the controller
  // is replaced.
  if (int i = ParameterIndex(name, Type::Trigger); i >= 0) values_[static_cast<size_t>(i)] = 1.0f;
}
void Animator::ResetTrigger(const std::string& name) {
  if (int i = ParameterIndex(name, Type::Trigger); i >= 0) values_[static_cast<size_t>(i)] = 0.0f;
}

// --- states ---

void Animator::EnterState(int layer, int state, float normalizedTime, float fadeSeconds) {
  LayerState& ls = layers_[static_cast<size_t>(layer)];
  // The outgoing state carries on from its present time as the source of the fade. A layer blends
  // two states at most, so starting a fade during another drops the older source.
  if (fadeSeconds > 0.0f && ls.state >= 0) {
    ls.fadeFrom = ls.state;
    ls.fadeFromTime = ls.time;
    ls.fadeElapsed = 0.0f;
    ls.fadeDuration = fadeSeconds;
  } else {
    ls.fadeFrom = -1;
  }
  ls.state = state;
  ls.time = std::max(0.0f, Finite(normalizedTime));
  ls.previousTime = ls.time;
  // Makes the next advance include its starting moment in the event window; otherwise an event at
  // time 0 would be missed.
  ls.fresh = true;
  ls.serial = ++entries_;
}

bool Animator::CrossFade(const std::string& state, float seconds, int layer, float normalizedTime) {
  if (!controller_ || layer < 0 || layer >= LayerCount()) {
    Log::Warning(Str("animator on '", GetNode() ? GetNode()->Name() : "?", "': no layer ", layer));
    return false;
  }
  const int s = controller_->Layers()[static_cast<size_t>(layer)].FindState(state);
  if (s < 0) {
    Log::Warning(
        Str("animator on '", GetNode() ? GetNode()->Name() : "?", "': no state '", state, "' on layer ", layer));
    return false;
  }
  // Negative or non-finite seconds become 0, which switches at once. Naming the state already
  // playing restarts it, faded from its former time if seconds is positive.
  EnterState(layer, s, normalizedTime, std::max(0.0f, Finite(seconds)));
  return true;
}

bool Animator::Play(const std::string& state, int layer, float normalizedTime) {
  return CrossFade(state, 0.0f, layer, normalizedTime);
}

const std::string& Animator::CurrentStateName(int layer) const {
  if (!controller_ || layer < 0 || layer >= LayerCount()) return EmptyName();
  const int s = layers_[static_cast<size_t>(layer)].state;
  if (s < 0) return EmptyName();
  return controller_->Layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(s)].name;
}

bool Animator::IsInState(int layer, const std::string& name) const {
  return layer >= 0 && layer < LayerCount() && CurrentStateName(layer) == name;
}

float Animator::NormalizedTime(int layer) const {
  // The time is not wrapped: 2.25 is a quarter of the way into the third pass of a looping state,
  // and a non-looping state also runs on past 1.
  return layer >= 0 && layer < LayerCount() ? layers_[static_cast<size_t>(layer)].time : 0.0f;
}

bool Animator::IsInTransition(int layer) const {
  return layer >= 0 && layer < LayerCount() && layers_[static_cast<size_t>(layer)].fadeFrom >= 0;
}

float Animator::LayerWeight(int layer) const {
  return layer >= 0 && layer < LayerCount() ? layers_[static_cast<size_t>(layer)].weight : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (layer >= 0 && layer < LayerCount())
    layers_[static_cast<size_t>(layer)].weight = std::clamp(Finite(weight), 0.0f, 1.0f);
}

// --- transitions ---

bool Animator::ConditionsHold(const TransitionPlan& t) const {
  const auto& conditions = t.def->conditions;
  for (size_t k = 0; k < conditions.size(); ++k) {
    const auto& c = conditions[k];
    const int i = t.parameters[k];
    if (i < 0) return false;
    const float v = values_[static_cast<size_t>(i)];
    bool ok = false;
    switch (c.mode) {
      case Mode::If: ok = v != 0.0f; break;
      case Mode::IfNot: ok = v == 0.0f; break;
      case Mode::Greater: ok = v > c.threshold; break;
      case Mode::Less: ok = v < c.threshold; break;
      // Equality is tested on whole numbers: the value is truncated and the threshold rounded, so
      // a value of 3 equals a threshold of 2.6.
      case Mode::Equals: ok = static_cast<int>(v) == static_cast<int>(std::lround(c.threshold)); break;
      case Mode::NotEqual: ok = static_cast<int>(v) != static_cast<int>(std::lround(c.threshold)); break;
    }
    if (!ok) return false;
  }
  return true;
}

// Called for the transition taken and no other, so a trigger stays set while its transition waits
// on another condition or an exit time. The layers share values_ and advance in order, so a
// trigger used by a lower layer is already clear for those above it.
void Animator::ConsumeTriggers(const TransitionPlan& t) {
  for (int i : t.triggers) values_[static_cast<size_t>(i)] = 0.0f;
}

bool Animator::TakeTransition(int layer) {
  const auto& def = controller_->Layers()[static_cast<size_t>(layer)];
  const LayerPlan& lp = plan_[static_cast<size_t>(layer)];
  LayerState& ls = layers_[static_cast<size_t>(layer)];
  const TransitionPlan* chosen = nullptr;
  // Transitions from any state are tried first and win over those of the current state.
  // AdvanceLayer returns early for a negative state, so ls.state is a valid index here.
  for (int pass = 0; pass < 2 && !chosen; ++pass) {
    const bool any = pass == 0;
    for (int index : any ? lp.anyState : lp.fromState[static_cast<size_t>(ls.state)]) {
      const TransitionPlan& tp = lp.transitions[static_cast<size_t>(index)];
      const auto& t = *tp.def;
      if (any && tp.to == lp.firstOfName[static_cast<size_t>(ls.state)] && !t.canTransitionToSelf) continue;
      if (!ConditionsHold(tp)) continue;
      if (t.hasExitTime) {
        const auto& s = def.states[static_cast<size_t>(ls.state)];
        // A looping state with an exit time inside a pass offers the transition each time a
        // pass crosses that point; otherwise the exit time is reached once and stays reached.
        const bool crossing = s.loop && t.exitTime < 1.0f;
        // With an exit time of 0.75, moving from 1.6 to 1.8 compares floor(1.05) = 1 with
        // floor(0.85) = 0 and counts as a crossing; going on from 1.8 to 1.9 gives 1 on both sides
        // and does not. If the conditions come true just after the crossing, the transition waits
        // for the next pass.
        const bool reached = crossing ? std::floor(ls.time - t.exitTime) > std::floor(ls.previousTime - t.exitTime)
                                      : ls.time >= t.exitTime;
        if (!reached) continue;
      }
      chosen = &tp;
      break;
    }
  }
  if (!chosen) return false;
  ConsumeTriggers(*chosen);
  EnterState(layer, chosen->to, chosen->def->offset, chosen->def->duration);
  return true;
}

// --- advancing ---

float Animator::StateRate(int layer, int state) const {
  const auto& s = controller_->Layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
  float rate = std::max(0.0f, Finite(speed)) * std::max(0.0f, Finite(s.speed));
  const int i = plan_[static_cast<size_t>(layer)].speedParameter[static_cast<size_t>(state)];
  if (i >= 0) rate *= std::max(0.0f, values_[static_cast<size_t>(i)]);
  return rate / std::max(0.001f, s.length);
}

void Animator::Advance(float deltaTime) {
  // Written as a negated comparison so that NaN is turned away as well. A zero delta fires no
  // events and takes no transitions.
  if (!controller_ || !(deltaTime > 0.0f) || !std::isfinite(deltaTime)) return;
  // LayerCount is asked again on each turn because a handler may have replaced the controller.
  for (int layer = 0; layer < LayerCount(); ++layer) AdvanceLayer(layer, deltaTime);
}

void Animator::AdvanceLayer(int layer, float deltaTime) {
  LayerState& ls = layers_[static_cast<size_t>(layer)];
  if (ls.state < 0) return;
  // The state being faded out keeps moving so that its motion does not freeze, but its events no
  // longer fire and its transitions are no longer tried.
  if (ls.fadeFrom >= 0) {
    ls.fadeFromTime += deltaTime * StateRate(layer, ls.fadeFrom);
    ls.fadeElapsed += deltaTime;
    if (ls.fadeElapsed >= ls.fadeDuration) ls.fadeFrom = -1;
  }
  const float from = ls.time;
  const bool inclusive = ls.fresh;
  const unsigned serial = ls.serial;
  ls.previousTime = from;
  ls.time = from + deltaTime * StateRate(layer, ls.state);
  ls.fresh = false;
  // A handler may call SetController, which rebuilds layers_ and leaves ls dangling. The code
  // after this call therefore indexes layers_ anew and uses the copied serial.
  FireEvents(layer, from, ls.time, inclusive);
  // A handler that played another state has decided this layer's state for this frame.
  if (layer < LayerCount() && layers_[static_cast<size_t>(layer)].serial == serial) TakeTransition(layer);
}

void Animator::FireEvents(int layer, float from, float to, bool inclusiveFrom) {
  const auto& def = controller_->Layers()[static_cast<size_t>(layer)];
  const unsigned serial = layers_[static_cast<size_t>(layer)].serial;
  const auto& state = def.states[static_cast<size_t>(layers_[static_cast<size_t>(layer)].state)];
  if (state.events.empty()) return;
  // Passes whose events fall in the window; a non-looping state has one pass.
  long first = static_cast<long>(std::floor(from));
  // The window runs from just after from up to and including to, so an event on the boundary
  // between two frames fires once. Moving from 0.9 to 1.2 in a looping state covers passes 0 and
  // 1: an event at 0.95 is due in the first and one at 0.1, at time 1.1, in the second.
  long last = static_cast<long>(std::floor(to));
  if (!state.loop) first = last = 0;
  // After a very long frame only the latest passes are looked at; the events of earlier ones are
  // dropped rather than fired in a burst.
  first = std::max(first, last - (kMaxPassesPerAdvance - 1));
  // Collected pass by pass and, within a pass, in the order the state lists its events; they fire
  // in that order.
  std::vector<const AnimationEvent*> due;
  for (long pass = first; pass <= last; ++pass) {
    for (const AnimationEvent& e : state.events) {
      const float at = static_cast<float>(pass) + e.time;
      const bool after = inclusiveFrom ? at >= from : at > from;
      if (after && at <= to) due.push_back(&e);
    }
  }
  // The controller is shared and immutable, so the pointers stay valid while handlers run.
  const auto keep = controller_;
  for (const AnimationEvent* e : due) {
    Dispatch(*e);
    // Once a handler has entered another state or replaced the controller, the remaining events
    // belong to a state that is no longer playing. The size is tested first because the new
    // controller may have fewer layers.
    if (layers_.size() <= static_cast<size_t>(layer) || layers_[static_cast<size_t>(layer)].serial != serial) break;
  }
}

void Animator::Dispatch(const AnimationEvent& e) {
  bool handled = false;
  if (auto it = handlers_.find(e.function); it != handlers_.end()) {
    const std::vector<RegisteredHandler> copy = it->second;  // handlers may (un)register
    for (const auto& h : copy) {
      // An empty owner reference alone would not tell a handler registered without an owner from
      // one whose owner is gone; owned does, and the latter is skipped.
      if (h.owned && !h.owner) continue;
      handled = true;
      h.handler(e);
    }
  }
  // An event whose handlers were all skipped counts as unhandled, just like one with none
  // registered.
  if (handled) return;
  ++unhandledEvents_;
  // The prefix keeps events apart from parameters in warned_, so an event and a parameter of the
  // same name can each be logged once.
  const std::string key = "event:" + e.function;
  if (std::find(warned_.begin(), warned_.end(), key) == warned_.end()) {
    warned_.push_back(key);
    Log::Warning(
        Str("animator on '", GetNode() ? GetNode()->Name() : "?", "': no handler for event '", e.function, "'"));
  }
}

// --- handlers ---

void Animator::RegisterHandler(const std::string& function, Component* owner, Handler handler) {
  if (!handler) return;
  handlers_[function].push_back(RegisteredHandler{Ref<Component>(owner), owner != nullptr, std::move(handler)});
}

void Animator::RegisterHandler(const std::string& function, Component* owner, std::function<void()> handler) {
  // This test has to come before the wrapping: a lambda around an empty function is not empty
  // itself and would pass the check in the other overload.
  if (!handler) return;
  RegisterHandler(function, owner, Handler([h = std::move(handler)](const AnimationEvent&) { h(); }));
}

void Animator::RegisterHandler(const std::string& function, Handler handler) {
  RegisterHandler(function, nullptr, std::move(handler));
}

void Animator::RegisterHandler(const std::string& function, std::function<void()> handler) {
  RegisterHandler(function, nullptr, std::move(handler));
}

// Dispatch walks a copy of the list, so a handler removed while an event is being delivered can
// still be called for that event. The owned test keeps a null owner from matching the handlers
// registered without one.
void Animator::UnregisterHandlers(const Component* owner) {
  for (auto& [name, list] : handlers_)
    list.erase(std::remove_if(list.begin(), list.end(),
                              [owner](const RegisteredHandler& h) { return h.owned && h.owner.Get() == owner; }),
               list.end());
}

// --- pose ---

void Animator::Bind() {
  // Set before the search, so bones that are missing are not looked for again each frame; nodes
  // added later are picked up after Rebind.
  bound_ = true;
  if (!controller_ || !GetNode()) return;
  for (const auto& layer : controller_->Layers())
    for (const auto& state : layer.states) {
      if (!state.clip) continue;
      for (const auto& track : state.clip->Tracks()) {
        if (boneIndex_.count(track.bone)) continue;
        Node* n = FindDescendant(GetNode(), track.bone);
        if (!n) continue;
        boneIndex_[track.bone] = static_cast<int>(bones_.size());
        // The local pose found at this moment becomes the rest pose, so binding has to happen
        // before this animator has moved the bone.
        bones_.push_back(Bone{track.bone, Ref<Node>(n), n->LocalPosition(), n->LocalRotation()});
      }
    }
  inMask_.clear();
  tracks_.clear();
  // A second walk is needed because the masks and track tables are sized by the complete bone
  // list. tracks_ is indexed by layer, state and bone, with null where the state's clip does not
  // move that bone.
  for (const auto& layer : controller_->Layers()) {
    std::vector<char>& mask = inMask_.emplace_back(bones_.size(), 1);
    if (!layer.mask.empty())
      for (size_t b = 0; b < bones_.size(); ++b)
        mask[b] = std::find(layer.mask.begin(), layer.mask.end(), bones_[b].name) != layer.mask.end();
    auto& states = tracks_.emplace_back();
    for (const auto& state : layer.states) {
      auto& perBone = states.emplace_back(bones_.size(), nullptr);
      if (state.clip)
        for (size_t b = 0; b < bones_.size(); ++b) perBone[b] = state.clip->FindTrack(bones_[b].name);
    }
  }
}

// The bones go back to rest before they are forgotten, since the next Bind would otherwise take
// the animated pose for the rest pose.
void Animator::Rebind() {
  for (Bone& b : bones_)
    if (Node* n = b.node.Get()) {
      n->SetLocalPosition(b.restPosition);
      n->SetLocalRotation(b.restRotation);
    }
  bones_.clear();
  boneIndex_.clear();
  inMask_.clear();
  tracks_.clear();
  bound_ = false;
  posedSinceLive_ = false;
}

void Animator::PoseLayer(int layer, std::vector<glm::quat>& rotations, std::vector<glm::vec3>& offsets) {
  const auto& def = controller_->Layers()[static_cast<size_t>(layer)];
  const LayerState& ls = layers_[static_cast<size_t>(layer)];
  if (ls.state < 0 || ls.weight <= 0.0f) return;
  const AnimationClip* current = def.states[static_cast<size_t>(ls.state)].clip.get();
  const AnimationClip* fading = ls.fadeFrom >= 0 ? def.states[static_cast<size_t>(ls.fadeFrom)].clip.get() : nullptr;
  // A layer whose states pose nothing leaves the pose below it as it is.
  if (!current && !fading) return;
  const auto& currentTracks = tracks_[static_cast<size_t>(layer)][static_cast<size_t>(ls.state)];
  const auto* fadingTracks =
      ls.fadeFrom >= 0 ? &tracks_[static_cast<size_t>(layer)][static_cast<size_t>(ls.fadeFrom)] : nullptr;
  const std::vector<char>& mask = inMask_[static_cast<size_t>(layer)];
  // The ease after this keeps both ends of the fade and flattens the slope there: 0.05 s into a
  // fade of 0.2 s gives fade = 0.25 and w = 0.0625 * 2.5 = 0.156.
  const float fade =
      ls.fadeFrom >= 0 ? std::clamp(ls.fadeElapsed / std::max(1e-4f, ls.fadeDuration), 0.0f, 1.0f) : 1.0f;
  // A smooth ease makes short fades read as motion rather than a pop.
  const float w = fade * fade * (3.0f - 2.0f * fade);
  for (size_t b = 0; b < bones_.size(); ++b) {
    if (!mask[b]) continue;
    const glm::quat below = rotations[b];
    const glm::vec3 belowOffset = offsets[b];
    auto sample = [&](const AnimationClip* clip, const AnimationClip::Track* track, float t, glm::quat& r,
                      glm::vec3& p) {
      // Starting from the pose below means that a state without a clip, or a clip without keys for
      // this bone, lets the lower layers show through, and a fade to or from it blends with them.
      r = below;
      p = belowOffset;
      if (!clip || !track) return;
      if (!track->rotation.empty()) r = clip->PoseRotation(*track, t);
      if (!track->position.empty()) p = clip->PoseOffset(*track, t);
    };
    glm::quat rc, rf;
    glm::vec3 pc, pf;
    sample(current, currentTracks[b], ls.time, rc, pc);
    if (fadingTracks) sample(fading, (*fadingTracks)[b], ls.fadeFromTime, rf, pf);
    const glm::quat r = fadingTracks ? glm::slerp(rf, rc, w) : rc;
    const glm::vec3 p = fadingTracks ? glm::mix(pf, pc, w) : pc;
    // A layer replaces the pose below rather than adding to it: a weight of 0.25 keeps three
    // quarters of what is below, and full weight skips the blend.
    rotations[b] = ls.weight >= 1.0f ? r : glm::slerp(below, r, ls.weight);
    offsets[b] = ls.weight >= 1.0f ? p : glm::mix(belowOffset, p, ls.weight);
  }
}

int Animator::PoseInterval(float screenShare) {
  // The negated comparison sends NaN here along with 0, the share of a figure in no view.
  if (!(screenShare > 0.0f)) return 4;
  if (screenShare >= kFullRateShare) return 1;
  return screenShare >= kHalfRateShare ? 2 : 3;
}

bool Animator::PoseDue(int interval) const {
  // The first pose after activation or a new binding is not put off, so the figure does not show a
  // stale pose.
  if (interval <= 1 || !posedSinceLive_ || !GetNode()) return true;
  const long phase = static_cast<long>(GetNode()->Id().index);
  // The node's index spreads the work over the frames: with an interval of 4, index 6 is due on
  // frames 2, 6 and 10, and index 7 on frames 1, 5 and 9.
  return (Time::FrameCount() + phase) % interval == 0;
}

void Animator::ApplyPose() {
  posedSinceLive_ = true;
  if (!applyPose || !controller_) return;
  if (!bound_) Bind();
  if (bones_.empty()) return;
  // Identity and zero stand for the rest pose, so a bone that no layer moves is set back to rest.
  // The buffers are members so that their memory is reused between frames.
  scratchRotations_.assign(bones_.size(), glm::quat(1, 0, 0, 0));
  scratchOffsets_.assign(bones_.size(), glm::vec3(0.0f));
  for (int layer = 0; layer < LayerCount(); ++layer) PoseLayer(layer, scratchRotations_, scratchOffsets_);
  for (size_t b = 0; b < bones_.size(); ++b) {
    Node* n = bones_[b].node.Get();
    if (!n) continue;
    // The animated rotation stands on the right, so it acts in the frame of the bone's rest
    // rotation.
    n->SetLocalPose(bones_[b].restPosition + scratchOffsets_[b], bones_[b].restRotation * scratchRotations_[b]);
  }
}

// --- lifecycle ---

void Animator::OnActivate() {
  posedSinceLive_ = false;
  Live().push_back(this);
}

void Animator::OnDeactivate() {
  auto& live = Live();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

// Only those of the current world: each game client of a process runs its own.
std::vector<Animator*> Animator::LiveAnimators() {
  std::vector<Animator*> out;
  // The result is a copy, so the live list can change while a caller walks it.
  for (Animator* o : Live())
    if (o->OwnerWorld() == &World::Current()) out.push_back(o);
  return out;
}

std::string Animator::DumpState() const {
  std::string out;
  for (int layer = 0; layer < LayerCount(); ++layer) {
    if (layer) out += ", ";
    // Times are not wrapped here either: a state at 1.25 is shown as 125%.
    out += Str(CurrentStateName(layer), " ", static_cast<int>(std::lround(NormalizedTime(layer) * 100)), "%");
  }
  return out;
}

}  // namespace arena
