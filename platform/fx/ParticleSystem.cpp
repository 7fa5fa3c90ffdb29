/*
 * Simulation advances in a fixed order: living particles move and age, the clock time_ moves on,
 * bursts and then the steady rate spawn newcomers for the elapsed interval, and last the stop
 * action is checked. Emission works on time_ minus startDelay, so the interval is negative while
 * the delay runs. Newcomers are pre-aged through the same Step that moves the living ones, which
 * keeps emission smooth at uneven frame times. Drawing reads the particles without changing them.
 * Activation and deactivation keep a list of live systems in the current world, and LiveSystems
 * hands out a copy of it.
 */
#include "platform/fx/ParticleSystem.h"
#include "platform/core/World.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"

namespace arena {

namespace {
// Bounds maxParticles and also the count of a single burst, Emit call or rate step, so large
// settings cannot make a spawn loop run on.
constexpr int kMaxParticlesLimit = 10000;
constexpr int kMaxCyclesPerStep = 64;

// The live ones of the current world (each game client has its own).
struct LiveParticleSystems {
  std::vector<ParticleSystem*> list;
};
std::vector<ParticleSystem*>& Live() { return World::Current().State<LiveParticleSystems>().list; }

float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }

// A unit direction within `degrees` of +Y, uniform over the spherical cap.
glm::vec3 ConeDirection(float degrees) {
  // The area of a sphere's band depends on its height alone, so a uniform y between cosMax and 1
  // spreads directions evenly; a uniform angle would crowd them around the axis. At 90 degrees y
  // runs over 0..1, at 180 over -1..1.
  const float cosMax = std::cos(glm::radians(std::clamp(degrees, 0.0f, 180.0f)));
  const float y = 1.0f - Random::Value() * (1.0f - cosMax);
  // Rounding can push the difference just below zero, and its root would be NaN.
  const float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
  const float a = Random::Range(0.0f, glm::two_pi<float>());
  return {r * std::cos(a), y, r * std::sin(a)};
}
}  // namespace

ParticleSystem::~ParticleSystem() {
  // Removing a pointer that is not in the list changes nothing, so this also works after
  // OnDeactivate has taken it out.
  auto& live = Live();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

float ParticleSystem::Range::Pick() const {
  // Written as a negation so that NaN bounds land here too. A reversed range such as {3, 1} yields
  // min, 3, and a fixed value uses up no random draw.
  if (!(max > min)) return Finite(min);
  return Finite(Random::Range(min, max));
}

// --- control ---

std::vector<ParticleSystem*> ParticleSystem::Children() const {
  std::vector<ParticleSystem*> out;
  if (!GetNode()) return out;
  for (ParticleSystem* p : GetNode()->GetComponentsInChildren<ParticleSystem>(true))
    if (p != this) out.push_back(p);
  return out;
}

void ParticleSystem::Restart() {
  // Particles left from an earlier play are kept, so playing a stopping system lets the old ones
  // finish beside the new.
  phase_ = Phase::Playing;
  time_ = 0.0f;
  rateCarry_ = 0.0f;
  stopActionArmed_ = true;
}

void ParticleSystem::Play(bool withChildren) {
  if (phase_ != Phase::Playing) Restart();
  // Children() already spans the whole subtree, so each child is told not to pass the call on.
  if (withChildren)
    for (ParticleSystem* child : Children()) child->Play(false);
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
  if (phase_ == Phase::Playing) phase_ = Phase::Stopping;
  if (clear) particles_.clear();
  // With nothing left alive there is nothing to wait for. The stop action stays armed and runs in
  // the next Simulate.
  if (particles_.empty()) phase_ = Phase::Stopped;
  if (withChildren)
    for (ParticleSystem* child : Children()) child->Stop(false, clear);
}

void ParticleSystem::Clear(bool withChildren) {
  particles_.clear();
  // A playing system stays in its phase and goes on emitting after its particles are cleared.
  if (phase_ == Phase::Stopping) phase_ = Phase::Stopped;
  if (withChildren)
    for (ParticleSystem* child : Children()) child->Clear(false);
}

bool ParticleSystem::IsEmitting() const {
  if (phase_ != Phase::Playing) return false;
  const float e = time_ - startDelay;
  return e >= 0.0f && (looping || e < duration);
}

void ParticleSystem::Emit(int count) {
  count = std::clamp(count, 0, kMaxParticlesLimit);
  for (int i = 0; i < count; ++i) Spawn(0.0f);
}

// --- simulation ---

void ParticleSystem::Spawn(float preAge) {
  const int cap = std::clamp(maxParticles, 1, kMaxParticlesLimit);
  // At the cap the newcomer is dropped; older particles are not replaced.
  if (static_cast<int>(particles_.size()) >= cap) return;
  glm::vec3 position(0.0f);
  glm::vec3 direction(0.0f, 1.0f, 0.0f);
  const float r = std::max(0.0f, Finite(radius));
  switch (shape) {
    case Shape::Point: break;
    case Shape::Cone: {
      direction = ConeDirection(angle);
      const float a = Random::Range(0.0f, glm::two_pi<float>());
      // The root spreads points evenly over the disc, whose area grows with the square of the
      // distance: a draw of 0.25 lands at half the radius.
      const float d = r * std::sqrt(Random::Value());
      position = {d * std::cos(a), 0.0f, d * std::sin(a)};
      break;
    }
    case Shape::Sphere:
    case Shape::Hemisphere: {
      direction = ConeDirection(shape == Shape::Sphere ? 180.0f : 90.0f);
      // The volume of a ball grows with the cube of the distance, hence the cube root: a draw of
      // 0.125 lands at half the radius.
      const float d = emitFromShell ? r : r * std::cbrt(Random::Value());
      position = direction * d;
      break;
    }
    case Shape::Circle: {
      const float a = Random::Range(0.0f, glm::two_pi<float>());
      direction = {std::cos(a), 0.0f, std::sin(a)};
      position = direction * r;
      break;
    }
  }
  Particle p;
  const float speed = startSpeed.Pick();
  // World particles are fixed to the node's pose at birth; local ones stay in node coordinates and
  // are transformed when drawn.
  if (simulationSpace == Space::World && GetNode()) {
    p.position = GetNode()->TransformPoint(position);
    p.velocity = GetNode()->Rotation() * direction * speed;
  } else {
    p.position = position;
    p.velocity = direction * speed;
  }
  // The lower bound keeps the division by lifetime in AppendBillboards defined.
  p.lifetime = std::max(0.001f, startLifetime.Pick());
  p.size = std::max(0.0f, startSize.Pick());
  p.rotation = glm::radians(startRotation.Pick());
  p.spin = glm::radians(angularVelocity.Pick());
  p.color = glm::mix(startColor, startColorAlt, (startColor == startColorAlt) ? 0.0f : Random::Value());
  // A newcomer whose life would already have ended within this step is not stored.
  Step(p, preAge);
  if (p.age < p.lifetime) particles_.push_back(p);
}

void ParticleSystem::Step(Particle& p, float dt) const {
  if (dt <= 0.0f) return;
  glm::vec3 g = gravity;
  if (simulationSpace == Space::Local && GetNode()) {
    // Drawing multiplies local positions by the node's scale, so gravity is divided by it first:
    // at scale 2, a pull of 10 becomes 5 here and looks like 10 again. The lower bound avoids
    // dividing by zero.
    const float scale = std::max(1e-4f, GetNode()->LossyScale().x);
    g = glm::inverse(GetNode()->Rotation()) * gravity / scale;
  }
  p.velocity += g * dt;
  // Clamped so that strong drag stops a particle instead of reversing it: drag 5 over 0.3 s would
  // give a factor of -0.5.
  if (drag > 0.0f) p.velocity *= std::max(0.0f, 1.0f - drag * dt);
  p.position += p.velocity * dt;
  p.rotation += p.spin * dt;
  p.age += dt;
}

// Rate emission over the emitting part of (from, to] of emission time; particles are
// spread over the step and aged by the part of it they have already lived.
void ParticleSystem::EmitOver(float from, float to, float deltaTime) {
  const float start = std::max(from, 0.0f);
  const float end = looping ? to : std::min(to, duration);
  if (!(end > start) || rateOverTime <= 0.0f) return;
  // At rate 10 and steps of 0.25 s, 2.5 particles are owed: two spawn, 0.5 is carried, and the
  // next step spawns three.
  rateCarry_ += (end - start) * Finite(rateOverTime);
  const int n = std::min(static_cast<int>(rateCarry_), kMaxParticlesLimit);
  rateCarry_ -= static_cast<float>(n);
  for (int i = 0; i < n; ++i) {
    // Births sit at the middle of equal slices: two over a step from 0 to 1 fall at 0.25 and 0.75,
    // and start with ages 0.75 and 0.25.
    const float at = start + (end - start) * (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
    Spawn(std::clamp(to - at, 0.0f, deltaTime));
  }
}

// Bursts whose moments fall in [from, to) of emission time, once each per cycle.
void ParticleSystem::EmitBursts(float from, float to, float deltaTime) {
  if (bursts.empty() || !(duration > 0.0f)) return;
  const float start = std::max(from, 0.0f);
  if (!(to > start)) return;
  long firstCycle = looping ? static_cast<long>(std::floor(start / duration)) : 0;
  const long lastCycle = looping ? static_cast<long>(std::floor(to / duration)) : 0;
  // After a long step only the latest cycles are visited: with duration 0.5 and a step from 0 to
  // 50, lastCycle is 100 and the loop starts at 36.
  firstCycle = std::max(firstCycle, lastCycle - kMaxCyclesPerStep);
  for (long cycle = firstCycle; cycle <= lastCycle; ++cycle) {
    const float base = static_cast<float>(cycle) * duration;
    for (const Burst& b : bursts) {
      const int cycles = std::clamp(b.cycles, 1, 1000);
      for (int k = 0; k < cycles; ++k) {
        const float offset = b.time + static_cast<float>(k) * std::max(0.0f, b.interval);
        // Repeats that would run past the end of the cycle are dropped, not moved into the next
        // one.
        if (offset >= duration) break;
        const float at = base + offset;
        // A burst exactly at `to` waits for the next step, whose `from` is the same value, so it
        // fires once.
        if (at < start || at >= to) continue;
        const int count = std::clamp(b.count, 0, kMaxParticlesLimit);
        for (int i = 0; i < count; ++i) Spawn(std::clamp(to - at, 0.0f, deltaTime));
      }
    }
  }
}

void ParticleSystem::UpdateParticles(float deltaTime) {
  for (Particle& p : particles_) Step(p, deltaTime);
  particles_.erase(
      std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
      particles_.end());
}

void ParticleSystem::Simulate(float deltaTime) {
  if (!(deltaTime > 0.0f) || !std::isfinite(deltaTime)) return;
  // An idle system costs nothing more, but one with an armed stop action must go on to
  // CheckStopAction.
  if (phase_ == Phase::Stopped && particles_.empty() && !stopActionArmed_) return;
  // Must come before emission: newcomers are pre-aged in Spawn and would otherwise be stepped
  // twice.
  UpdateParticles(deltaTime);
  if (phase_ == Phase::Playing) {
    const float from = time_ - startDelay;
    time_ += deltaTime;
    const float to = time_ - startDelay;
    EmitBursts(from, to, deltaTime);
    EmitOver(from, to, deltaTime);
    // A one-shot system is done once its cycle is over and its last particle has died.
    if (!looping && to >= duration && particles_.empty()) phase_ = Phase::Stopped;
  } else if (phase_ == Phase::Stopping && particles_.empty()) {
    phase_ = Phase::Stopped;
  }
  CheckStopAction();
}

void ParticleSystem::CheckStopAction() {
  if (!stopActionArmed_ || !IsStopped()) return;
  if (stopAction == StopAction::None) {
    stopActionArmed_ = false;
    return;
  }
  for (ParticleSystem* child : Children())
    if (!child->IsStopped()) return;
  // Reached once the children are stopped too; until then the action stays armed and is tried
  // again on the next Simulate. Disarming before acting limits it to once per play.
  stopActionArmed_ = false;
  if (!GetNode()) return;
  if (stopAction == StopAction::Disable) GetNode()->SetActive(false);
  if (stopAction == StopAction::Destroy) Destroy(GetNode());
}

// --- drawing ---

glm::vec4 ParticleSystem::ColorAt(float t) const {
  const auto& k = colorOverLifetime;
  if (k.empty()) return glm::vec4(1.0f);
  if (t <= k.front().time) return k.front().color;
  for (size_t i = 1; i < k.size(); ++i)
    if (t <= k[i].time) {
      // Keys closer than 1e-6 count as a jump to the later one, which avoids dividing by zero.
      // Between keys at 0.25 and 0.75, t = 0.5 mixes them half and half.
      const float span = k[i].time - k[i - 1].time;
      return glm::mix(k[i - 1].color, k[i].color, span > 1e-6f ? (t - k[i - 1].time) / span : 1.0f);
    }
  return k.back().color;
}

float ParticleSystem::SizeAt(float t) const {
  const auto& k = sizeOverLifetime;
  if (k.empty()) return 1.0f;
  if (t <= k.front().time) return k.front().size;
  for (size_t i = 1; i < k.size(); ++i)
    if (t <= k[i].time) {
      const float span = k[i].time - k[i - 1].time;
      return glm::mix(k[i - 1].size, k[i].size, span > 1e-6f ? (t - k[i - 1].time) / span : 1.0f);
    }
  return k.back().size;
}

void ParticleSystem::AppendBillboards(std::vector<Billboard>& out) const {
  if (particles_.empty() || !GetNode()) return;
  const bool local = simulationSpace == Space::Local;
  // The x scale stands for the whole node, so a quad keeps its shape under uneven scaling.
  const float scale = local ? GetNode()->LossyScale().x : 1.0f;
  for (const Particle& p : particles_) {
    const float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    Billboard b;
    b.position = local ? GetNode()->TransformPoint(p.position) : p.position;
    b.size = p.size * SizeAt(life) * scale;
    b.rotation = p.rotation;
    b.color = p.color * ColorAt(life);
    b.texture = texture;
    b.additive = additive;
    if (b.size > 0.0f && b.color.a > 0.0f) out.push_back(b);
  }
}

// --- lifecycle ---

void ParticleSystem::OnActivate() {
  Live().push_back(this);
  if (playOnAwake && IsStopped()) Play(false);
}

void ParticleSystem::OnDeactivate() {
  auto& live = Live();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  phase_ = Phase::Stopped;
  particles_.clear();
  // Otherwise a system hidden in mid-play could run its stop action when shown again.
  stopActionArmed_ = false;
}

// Only those of the current world: each game client of a process runs its own.
std::vector<ParticleSystem*> ParticleSystem::LiveSystems() {
  std::vector<ParticleSystem*> out;
  for (ParticleSystem* o : Live())
    if (o->OwnerWorld() == &World::Current()) out.push_back(o);
  return out;
}

std::string ParticleSystem::DumpState() const {
  return Str(IsPlaying() ? "playing" : IsStopped() ? "stopped" : "stopping", " ", particles_.size());
}

}  // namespace arena
