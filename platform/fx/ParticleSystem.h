#pragma once
// A particle effect on a node: emission over time and in bursts from a shape, particles
// that live, move under gravity and drag, and change size and colour over their life,
// drawn as camera-facing quads (Billboard). The ParticleService simulates every live
// system once per frame by the scaled frame time (a time scale of 0 freezes effects);
// random draws come from the engine's generator, so a seed reproduces an effect.
//
// Lifecycle:
//   Play()   starts a stopped or stopping system from the beginning of its duration
//            (a playing one keeps going); with children, every particle system in the
//            node's subtree (hidden ones too) is played with it.
//   Stop()   ends emission; the particles alive finish their lives (or are cleared).
//   IsPlaying()  from Play until Stop, or until a one-shot system has emitted its whole
//            duration and its last particle has died.
//   IsStopped()  not playing and no particle left (a fresh system is stopped).
//   IsEmitting() playing and inside its emitting time (after the start delay; a looping
//            system emits until stopped).
// A system with playOnAwake plays each time it becomes live while stopped (so showing a
// pooled effect plays it); hiding a system stops it and clears its particles. Adding a
// system to a live node plays it at once with the settings it has then: build effects
// inside a Scene::BuildScope (as templates are), or set the fields before showing them.
// stopAction: when the system has played and then it and every particle system under it
// are stopped, the node is hidden (Disable) or destroyed (Destroy), once per play. This is
// how pooled hit sparks and tornadoes switch themselves off.
//
// Shapes emit around the node's local +Y axis ("up": sparks, fountains, flames): Cone
// within `angle` degrees of +Y from a disc of `radius`; Sphere in every direction from a
// ball of `radius` (from its surface with emitFromShell); Hemisphere like Sphere, upper
// half; Circle outwards in the XZ plane from a ring of `radius` (shock waves); Point
// along +Y. Speeds, sizes and positions are in world units; local-space particles follow
// the node (its scale too), world-space particles stay where they were emitted.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/render/Billboard.h"

namespace arena {

class ParticleSystem : public Component {
 public:
  enum class Shape { Point, Cone, Sphere, Hemisphere, Circle };
  enum class Space { Local, World };
  enum class StopAction { None, Disable, Destroy };

  struct Range {
    float min = 0.0f;
    float max = 0.0f;
    float Pick() const;
  };
  struct Burst {
    float time = 0.0f;  // seconds into the cycle
    int count = 10;
    int cycles = 1;  // how many times it repeats in a cycle
    float interval = 0.05f;
  };
  struct ColorKey {
    float time = 0.0f;  // fraction of the particle's life
    glm::vec4 color{1.0f};
  };
  struct SizeKey {
    float time = 0.0f;
    float size = 1.0f;
  };

  // --- main (authored data; change freely, also while playing) ---
  float duration = 1.0f;  // seconds of one emission cycle
  bool looping = true;
  bool playOnAwake = true;
  float startDelay = 0.0f;
  Range startLifetime{1.0f, 1.0f};
  Range startSpeed{2.0f, 2.0f};
  Range startSize{0.2f, 0.2f};
  Range startRotation{0.0f, 0.0f};    // degrees
  Range angularVelocity{0.0f, 0.0f};  // degrees per second
  glm::vec4 startColor{1.0f};
  glm::vec4 startColorAlt{1.0f};  // each particle starts at a random mix of the two
  glm::vec3 gravity{0.0f};        // world-space acceleration
  float drag = 0.0f;              // fraction of speed lost per second
  Space simulationSpace = Space::Local;
  int maxParticles = 500;  // [Limits: 1..10000]
  // --- emission ---
  float rateOverTime = 10.0f;  // particles per second while emitting
  std::vector<Burst> bursts;
  // --- shape ---
  Shape shape = Shape::Cone;
  float angle = 25.0f;  // cone half-angle, degrees
  float radius = 0.1f;
  bool emitFromShell = false;
  // --- over lifetime (empty: constant); keys sorted by time ---
  std::vector<ColorKey> colorOverLifetime;  // multiplies the start colour
  std::vector<SizeKey> sizeOverLifetime;    // multiplies the start size
  // --- drawing ---
  bool additive = true;
  TextureId texture = 0;  // 0: soft round dot
  StopAction stopAction = StopAction::None;

  ParticleSystem() = default;
  ~ParticleSystem() override;

  // --- control ---
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true, bool clear = false);
  void Clear(bool withChildren = true);
  // Emits count particles at once (even when not playing).
  void Emit(int count);
  bool IsPlaying() const { return phase_ == Phase::Playing; }
  bool IsStopped() const { return phase_ != Phase::Playing && particles_.empty(); }
  bool IsEmitting() const;
  int ParticleCount() const { return static_cast<int>(particles_.size()); }
  float PlaybackTime() const { return time_; }  // seconds since Play, start delay included

  // --- engine side: the ParticleService calls these; tests may too ---
  void Simulate(float deltaTime);
  void AppendBillboards(std::vector<Billboard>& out) const;
  static std::vector<ParticleSystem*> LiveSystems();

  std::string TypeName() const override { return "ParticleSystem"; }
  std::string DumpState() const override;

 protected:
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  enum class Phase { Stopped, Playing, Stopping };
  struct Particle {
    glm::vec3 position{0.0f};  // local or world, by the space at emission
    glm::vec3 velocity{0.0f};
    glm::vec4 color{1.0f};
    float size = 1.0f;
    float rotation = 0.0f;  // radians
    float spin = 0.0f;      // radians per second
    float age = 0.0f;
    float lifetime = 1.0f;
  };

  std::vector<ParticleSystem*> Children() const;
  void Restart();
  void EmitOver(float from, float to, float deltaTime);
  void EmitBursts(float from, float to, float deltaTime);
  void Spawn(float preAge);
  void Step(Particle& p, float dt) const;
  void UpdateParticles(float deltaTime);
  void CheckStopAction();
  glm::vec4 ColorAt(float t) const;
  float SizeAt(float t) const;

  Phase phase_ = Phase::Stopped;
  float time_ = 0.0f;             // since Play, delay included
  float rateCarry_ = 0.0f;        // fractional particles owed by the rate
  bool stopActionArmed_ = false;  // played since the last stop action check
  std::vector<Particle> particles_;
};

}  // namespace arena
