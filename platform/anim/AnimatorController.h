#pragma once
// The graph an Animator runs, defined in code and shared by every animator that uses it
// (hold it through std::shared_ptr<const AnimatorController>; never change it once an
// animator uses it).
//
//   parameters   bool, int, float and trigger values by name, with defaults
//   layers       each has named states, a default state, transitions and a weight;
//                layer 0 is the base pose, higher layers override the bones they animate
//                (optionally limited to a bone mask) by their weight
//   states       length in seconds, looping, speed, an optional clip, and events at
//                normalized times that call named handlers
//   transitions  from one state or from any state, on parameter conditions (all must
//                hold) and/or on exit time, with a short cross-fade in seconds and the
//                normalized time at which the destination starts
//
// Example:
//   auto c = std::make_shared<AnimatorController>();
//   c->AddBool("IsMove");
//   auto& base = c->AddLayer("Base");
//   base.AddState("Idle", 2.0f, true).clip = idleClip;
//   base.AddState("Move", 0.7f, true).clip = runClip;
//   base.AddTransition("Idle", "Move").When("IsMove", true);
//   base.AddTransition("Move", "Idle").When("IsMove", false);
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationEvent.h"

namespace arena {

class AnimatorController {
 public:
  enum class ParameterType { Bool, Int, Float, Trigger };
  struct Parameter {
    std::string name;
    ParameterType type = ParameterType::Bool;
    float defaultValue = 0.0f;  // bools and triggers: 0 or 1; ints: a whole number
  };

  struct Condition {
    enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
    std::string parameter;
    Mode mode = Mode::If;
    float threshold = 0.0f;
  };

  struct State {
    std::string name;
    float length = 1.0f;  // seconds at speed 1; at least 0.001
    bool loop = false;
    float speed = 1.0f;  // multiplies the animator's speed; negative counts as 0
    // Optional float parameter that also multiplies the speed (empty: none).
    std::string speedParameter;
    std::shared_ptr<const AnimationClip> clip;  // none: the state poses nothing
    std::vector<AnimationEvent> events;         // kept sorted by time
    State& AddEvent(float time, std::string function, float floatParameter = 0.0f);
    State& AddEvent(AnimationEvent event);
  };

  struct Transition {
    std::string from;  // empty: any state
    std::string to;
    std::vector<Condition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;                                       // normalized time of the source state
    float duration = 0.1f;                                       // cross-fade, seconds
    float offset = 0.0f;                                         // normalized time at which the destination starts
    bool canTransitionToSelf = false;                            // any-state transitions only
    Transition& When(const std::string& parameter, bool value);  // bool; a trigger with true
    Transition& When(const std::string& parameter, Condition::Mode mode, float threshold);
    Transition& ExitTime(float normalizedTime);
    Transition& Fade(float seconds);
    Transition& Offset(float normalizedTime);
  };

  struct Layer {
    std::string name;
    float weight = 1.0f;
    std::vector<std::string> mask;  // bones this layer may pose; empty: every bone
    std::vector<State> states;
    std::string defaultState;  // empty: the first state added
    std::vector<Transition> transitions;
    State& AddState(const std::string& name, float length = 1.0f, bool loop = false);
    Transition& AddTransition(const std::string& from, const std::string& to);
    Transition& AddAnyStateTransition(const std::string& to);
    int FindState(const std::string& name) const;  // -1 when absent
    int DefaultStateIndex() const;                 // -1 for a layer without states
  };

  void AddBool(const std::string& name, bool defaultValue = false);
  void AddInteger(const std::string& name, int defaultValue = 0);
  void AddFloat(const std::string& name, float defaultValue = 0.0f);
  void AddTrigger(const std::string& name);
  Layer& AddLayer(const std::string& name, float weight = 1.0f);

  const std::vector<Parameter>& Parameters() const { return parameters_; }
  int FindParameter(const std::string& name) const;  // -1 when absent
  const std::vector<Layer>& Layers() const { return layers_; }
  Layer& GetLayer(int index) { return layers_.at(static_cast<size_t>(index)); }
  int LayerCount() const { return static_cast<int>(layers_.size()); }

  // Checks the graph: transitions name existing states and parameters of a fitting type,
  // every transition has a condition or an exit time, defaults exist. Returns one line
  // per problem (empty: valid). Animator asserts on a non-empty result.
  std::vector<std::string> Validate() const;

 private:
  void AddParameter(const std::string& name, ParameterType type, float defaultValue);
  std::vector<Parameter> parameters_;
  std::unordered_map<std::string, int> parameterIndex_;
  std::vector<Layer> layers_;
};

}  // namespace arena
