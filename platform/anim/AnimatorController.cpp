/*
 * Builds and checks the graph that an Animator runs. Setup code adds parameters and layers, then
 * fills a layer with states and transitions through calls that return a reference for further
 * settings. Parts refer to one another by name, so a name may be used before it is defined, and a
 * wrong one shows up in Validate, not in the call that takes it. Event times, fades, offsets and
 * exit times are corrected as they are set, while a state's length is checked only by Validate.
 * References returned by the Add calls point into vectors, so finish with one before adding
 * another of its kind.
 */
#include "platform/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace arena {

namespace {
// NaN would pass through std::clamp unchanged, so it is caught first. Infinity also becomes 0, not
// 1.
float Clamp01(float t) { return std::isfinite(t) ? std::clamp(t, 0.0f, 1.0f) : 0.0f; }

// Ints take all four comparisons, floats only Greater and Less, so an exact match on a float is
// refused. A trigger can be tested only for being set.
bool FitsType(AnimatorController::ParameterType type, AnimatorController::Condition::Mode mode) {
  using Mode = AnimatorController::Condition::Mode;
  using Type = AnimatorController::ParameterType;
  switch (type) {
    case Type::Bool: return mode == Mode::If || mode == Mode::IfNot;
    case Type::Trigger: return mode == Mode::If;
    case Type::Float: return mode == Mode::Greater || mode == Mode::Less;
    case Type::Int: return mode != Mode::If && mode != Mode::IfNot;
  }
  return false;
}
}  // namespace

AnimatorController::State& AnimatorController::State::AddEvent(float time, std::string function, float floatParameter) {
  AnimationEvent e;
  e.time = time;
  e.function = std::move(function);
  e.floatParameter = floatParameter;
  return AddEvent(std::move(e));
}

AnimatorController::State& AnimatorController::State::AddEvent(AnimationEvent event) {
  event.time = Clamp01(event.time);
  events.push_back(std::move(event));
  // Stable, so events at one time keep the order they were added in: A at 0.5, B at 0.2, C at 0.5
  // becomes B, A, C.
  std::stable_sort(events.begin(), events.end(),
                   [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  return *this;
}

AnimatorController::Transition& AnimatorController::Transition::When(const std::string& parameter, bool value) {
  conditions.push_back(Condition{parameter, value ? Condition::Mode::If : Condition::Mode::IfNot, 0.0f});
  return *this;
}

AnimatorController::Transition& AnimatorController::Transition::When(const std::string& parameter, Condition::Mode mode,
                                                                     float threshold) {
  conditions.push_back(Condition{parameter, mode, threshold});
  return *this;
}

AnimatorController::Transition& AnimatorController::Transition::ExitTime(float normalizedTime) {
  hasExitTime = true;
  // Not capped at 1, since normalized time counts passes: 2.5 is halfway through the third pass. A
  // non-finite value becomes 1, the end of the first pass.
  exitTime = std::isfinite(normalizedTime) ? std::max(0.0f, normalizedTime) : 1.0f;
  return *this;
}

AnimatorController::Transition& AnimatorController::Transition::Fade(float seconds) {
  duration = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
  return *this;
}

AnimatorController::Transition& AnimatorController::Transition::Offset(float normalizedTime) {
  offset = Clamp01(normalizedTime);
  return *this;
}

AnimatorController::State& AnimatorController::Layer::AddState(const std::string& stateName, float length, bool loop) {
  State s;
  s.name = stateName;
  s.length = length;
  s.loop = loop;
  states.push_back(std::move(s));
  return states.back();
}

AnimatorController::Transition& AnimatorController::Layer::AddTransition(const std::string& from,
                                                                         const std::string& to) {
  Transition t;
  t.from = from;
  t.to = to;
  transitions.push_back(std::move(t));
  return transitions.back();
}

AnimatorController::Transition& AnimatorController::Layer::AddAnyStateTransition(const std::string& to) {
  // The empty source name is the mark for any state, and Validate reads it the same way.
  return AddTransition("", to);
}

// With two states of one name, the first added is found.
int AnimatorController::Layer::FindState(const std::string& stateName) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

int AnimatorController::Layer::DefaultStateIndex() const {
  if (states.empty()) return -1;
  if (defaultState.empty()) return 0;
  // Gives -1 for a name that matches no state, which Validate reports.
  return FindState(defaultState);
}

void AnimatorController::AddParameter(const std::string& name, ParameterType type, float defaultValue) {
  if (auto it = parameterIndex_.find(name); it != parameterIndex_.end()) {
    // Redefining a name replaces its type and default in the old slot, so indices already returned
    // by FindParameter stay right.
    parameters_[static_cast<size_t>(it->second)] = Parameter{name, type, defaultValue};
    return;
  }
  // The size before the push_back is the index of the new entry: the third parameter gets 2.
  parameterIndex_[name] = static_cast<int>(parameters_.size());
  parameters_.push_back(Parameter{name, type, defaultValue});
}

void AnimatorController::AddBool(const std::string& name, bool defaultValue) {
  AddParameter(name, ParameterType::Bool, defaultValue ? 1.0f : 0.0f);
}
void AnimatorController::AddInteger(const std::string& name, int defaultValue) {
  // Ints share the float storage, which is exact for whole numbers up to 16777216.
  AddParameter(name, ParameterType::Int, static_cast<float>(defaultValue));
}
void AnimatorController::AddFloat(const std::string& name, float defaultValue) {
  AddParameter(name, ParameterType::Float, defaultValue);
}
void AnimatorController::AddTrigger(const std::string& name) { AddParameter(name, ParameterType::Trigger, 0.0f); }

AnimatorController::Layer& AnimatorController::AddLayer(const std::string& name, float weight) {
  Layer layer;
  layer.name = name;
  layer.weight = weight;
  layers_.push_back(std::move(layer));
  return layers_.back();
}

int AnimatorController::FindParameter(const std::string& name) const {
  auto it = parameterIndex_.find(name);
  return it == parameterIndex_.end() ? -1 : it->second;
}

// Collects the problems of the whole graph instead of stopping at the first, so one transition can
// add several lines.
std::vector<std::string> AnimatorController::Validate() const {
  std::vector<std::string> problems;
  for (const Layer& layer : layers_) {
    const std::string where = "layer '" + layer.name + "': ";
    if (layer.states.empty()) problems.push_back(where + "no states");
    if (!layer.defaultState.empty() && layer.FindState(layer.defaultState) < 0)
      problems.push_back(where + "default state '" + layer.defaultState + "' does not exist");
    for (const State& s : layer.states) {
      // Zero, negative, NaN and infinite lengths all end up here. Normalized time moves by frame
      // time divided by length, so none of them gives a usable step.
      if (!(s.length > 0.0f) || !std::isfinite(s.length))
        problems.push_back(where + "state '" + s.name + "' needs a positive length");
      if (!s.speedParameter.empty()) {
        const int p = FindParameter(s.speedParameter);
        if (p < 0 || parameters_[static_cast<size_t>(p)].type != ParameterType::Float)
          problems.push_back(where + "state '" + s.name + "' speed parameter is not a float parameter");
      }
    }
    for (const Transition& t : layer.transitions) {
      const std::string label = where + "transition '" + (t.from.empty() ? "any" : t.from) + "' -> '" + t.to + "': ";
      if (!t.from.empty() && layer.FindState(t.from) < 0) problems.push_back(label + "unknown source state");
      if (layer.FindState(t.to) < 0) problems.push_back(label + "unknown destination state");
      if (t.conditions.empty() && !t.hasExitTime) problems.push_back(label + "needs a condition or an exit time");
      // An exit time alone is not enough without a source state. An any-state transition with
      // neither gets two lines, this one and the one above.
      if (t.from.empty() && t.conditions.empty()) problems.push_back(label + "any-state transitions need a condition");
      for (const Condition& c : t.conditions) {
        const int p = FindParameter(c.parameter);
        // The index is tested before it is used: -1 cast to size_t would read far outside
        // parameters_.
        if (p < 0) {
          problems.push_back(label + "unknown parameter '" + c.parameter + "'");
        } else if (!FitsType(parameters_[static_cast<size_t>(p)].type, c.mode)) {
          problems.push_back(label + "condition does not fit the type of '" + c.parameter + "'");
        }
      }
    }
  }
  return problems;
}

}  // namespace arena
