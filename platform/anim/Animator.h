#pragma once
// Runs an AnimatorController on a node: parameters, the current state of every layer,
// cross-fades, events, and the pose of the bones (nodes found by name under the node).
//
// Advancing. The AnimationService advances every live animator once per frame, after the
// per-frame steps and the frame's routines, by the scaled frame time (a time scale of 0
// freezes it). So parameters written in a per-frame step are seen by the same frame's
// advance, and the state names read in the next per-frame step reflect it. One advance of
// a layer: (1) take at most one transition whose conditions hold (any-state transitions
// first, then those of the current state, each in the order added; a trigger is consumed
// when its transition is taken), (2) move the current state's normalized time on by
// frame time x animator speed x state speed (x its speed parameter) / state length,
// (3) fire the current state's events passed in that step, (4) pose the bones.
//
// Normalized time counts passes: 2.25 is a quarter into the third pass of a looping state;
// a non-looping state keeps counting past 1 while its pose holds the last frame.
//
// Events. An event fires exactly once per pass of its state: when the normalized time
// crosses it, including across a loop wrap and when one long frame skips past several
// events or whole passes (at most kMaxPassesPerAdvance passes of events per advance).
// Entering a state (by transition or Play) at time t fires events at exactly t on the
// next advance. Only the current state fires events: a state being faded out fires
// none, so an interrupted swing never opens its hit volume during the fade. Handlers run
// on the main thread inside the animation service; they may set parameters, Play, or
// destroy objects. If a handler changes the layer's state, the rest of that layer's
// events of this advance are dropped. A handler whose owner component is gone is never
// called; an event with no handler is counted (UnhandledEventCount) and logged once per
// function name.
//
// Hiding the node pauses the animator; it keeps its states and parameters.
//
// Posing rate. With culling ByScreenSize the AnimationService poses the bones of a figure
// that is small on every screen, or on none, only every few frames (see PoseInterval):
// states, parameters, transitions and events still advance every frame, so play never
// depends on it; only the bones of such a figure may show a pose up to a few frames old.
// Keep Always for anything whose bones carry gameplay (a fighter's weapon volume rides on
// its hand). A figure is posed at once when it becomes live again, gets another controller
// or is bound again.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace arena {

class Animator : public Component {
 public:
  static constexpr int kMaxPassesPerAdvance = 16;
  using Handler = std::function<void(const AnimationEvent&)>;

  explicit Animator(std::shared_ptr<const AnimatorController> controller = nullptr);
  ~Animator() override;

  // Replaces the controller: parameters go back to their defaults, every layer to its
  // default state at time 0, bones are bound again. Asserts the controller is valid.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* Controller() const { return controller_.get(); }

  // Playback speed of every layer (0 pauses; negative counts as 0).
  float speed = 1.0f;
  // When false the animator runs states and events but leaves the bones alone.
  bool applyPose = true;

  enum class Culling { Always, ByScreenSize };
  Culling culling = Culling::Always;
  // The figure's bounding sphere, centred in the node's space, in metres (ByScreenSize
  // measures its height on screen).
  glm::vec3 cullingCentre{0.0f, 1.0f, 0.0f};
  float cullingRadius = 1.0f;
  // Frames between poses for a figure whose bounding sphere is `screenShare` of the
  // height of the largest view it appears in (0: in no view). Full rate from
  // kFullRateShare on, half rate from kHalfRateShare on, then every third frame; every
  // fourth frame when no camera sees it (its shadow may still fall into view).
  static constexpr float kFullRateShare = 0.12f, kHalfRateShare = 0.06f;
  static int PoseInterval(float screenShare);
  // The service's pacing: whether the pose is due this frame at `interval` frames per
  // pose. Figures are spread over the frames by their node; a figure that became live, got
  // another controller or was bound again since its last pose is always due.
  bool PoseDue(int interval) const;

  // --- parameters (an unknown name or a parameter of another type is logged once and
  // ignored; reads then give false / 0) ---
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name) const;
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);

  // --- states ---
  // Jumps to a state of a layer at a normalized time (clamped to >= 0), without a fade.
  // Returns false (and logs) for an unknown state or layer.
  bool Play(const std::string& state, int layer = 0, float normalizedTime = 0.0f);
  // Like Play, fading from the current pose over the given seconds.
  bool CrossFade(const std::string& state, float seconds, int layer = 0, float normalizedTime = 0.0f);
  // Name of the current state ("" for a missing layer). During a fade: the destination.
  const std::string& CurrentStateName(int layer = 0) const;
  bool IsInState(int layer, const std::string& name) const;
  float NormalizedTime(int layer = 0) const;
  bool IsInTransition(int layer = 0) const;
  int LayerCount() const { return static_cast<int>(layers_.size()); }
  float LayerWeight(int layer) const;
  void SetLayerWeight(int layer, float weight);

  // --- events ---
  // Registers a handler for events naming `function`. With an owner, the handler is
  // skipped once the owner is gone and can be removed with UnregisterHandlers(owner).
  // Several handlers of one name run in the order registered.
  void RegisterHandler(const std::string& function, Component* owner, Handler handler);
  void RegisterHandler(const std::string& function, Component* owner, std::function<void()> handler);
  void RegisterHandler(const std::string& function, Handler handler);
  void RegisterHandler(const std::string& function, std::function<void()> handler);
  void UnregisterHandlers(const Component* owner);
  long UnhandledEventCount() const { return unhandledEvents_; }

  // --- engine side: the AnimationService calls these; tests may too ---
  void Advance(float deltaTime);
  void ApplyPose();
  // Looks up the bones again (after the node's subtree changed).
  void Rebind();
  // Live animators in the order they became live.
  static std::vector<Animator*> LiveAnimators();

  std::string DumpState() const override;

 protected:
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  struct LayerState {
    int state = -1;
    float time = 0.0f;          // normalized time of the current state
    float previousTime = 0.0f;  // before the last advance (exit-time crossings)
    bool fresh = true;          // entered and not yet advanced: events at `time` fire
    int fadeFrom = -1;          // state being faded out, -1: none
    float fadeFromTime = 0.0f;
    float fadeElapsed = 0.0f;
    float fadeDuration = 0.0f;
    float weight = 1.0f;
    unsigned serial = 0;  // unique per state entry
  };
  struct RegisteredHandler {
    Ref<Component> owner;
    bool owned = false;
    Handler handler;
  };
  struct Bone {
    std::string name;
    Ref<Node> node;
    glm::vec3 restPosition{0.0f};
    glm::quat restRotation{1, 0, 0, 0};
  };

  // The controller's names resolved to indices once, when it is set (a controller never
  // changes while an animator uses it).
  struct TransitionPlan {
    const AnimatorController::Transition* def = nullptr;
    int to = -1;
    std::vector<int> parameters;  // per condition; -1: no such parameter (never holds)
    std::vector<int> triggers;    // the trigger parameters its conditions name
  };
  struct LayerPlan {
    std::vector<TransitionPlan> transitions;  // in the order added
    std::vector<int> anyState;                // any-state transitions, in order
    std::vector<std::vector<int>> fromState;  // per state: the transitions from its name, in order
    std::vector<int> firstOfName;             // per state: the first state of the same name
    std::vector<int> speedParameter;          // per state; -1: none
  };

  int ParameterIndex(const std::string& name, AnimatorController::ParameterType type) const;
  void Plan();
  void ResetLayers();
  void EnterState(int layer, int state, float normalizedTime, float fadeSeconds);
  bool TakeTransition(int layer);
  bool ConditionsHold(const TransitionPlan& t) const;
  void ConsumeTriggers(const TransitionPlan& t);
  float StateRate(int layer, int state) const;
  void AdvanceLayer(int layer, float deltaTime);
  void FireEvents(int layer, float from, float to, bool inclusiveFrom);
  void Dispatch(const AnimationEvent& e);
  void Bind();
  void PoseLayer(int layer, std::vector<glm::quat>& rotations, std::vector<glm::vec3>& offsets);

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<LayerPlan> plan_;
  std::vector<float> values_;
  std::vector<LayerState> layers_;
  std::unordered_map<std::string, std::vector<RegisteredHandler>> handlers_;
  std::vector<Bone> bones_;
  std::unordered_map<std::string, int> boneIndex_;
  bool bound_ = false;
  bool posedSinceLive_ = false;
  unsigned entries_ = 0;  // state entries so far: a unique serial per entry
  long unhandledEvents_ = 0;
  mutable std::vector<std::string> warned_;
  std::vector<glm::quat> scratchRotations_;
  std::vector<glm::vec3> scratchOffsets_;
  // Found once at binding: per layer, whether each bone is in its mask; per layer and state,
  // each bone's track in the state's clip (nullptr: the clip leaves the bone alone).
  std::vector<std::vector<char>> inMask_;
  std::vector<std::vector<std::vector<const AnimationClip::Track*>>> tracks_;
};

}  // namespace arena
