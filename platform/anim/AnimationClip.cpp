/*
 * Builds keyframed bone curves and evaluates them in two ways: directly from the keys, or by
 * blending a table of precomputed steps. Rotate and Move find or create a bone's track, merge the
 * new keys in time order and empty both step tables; the next pose call on that track refills them
 * through Step. The tables are mutable, so a pose call on a const clip can write to it. Sampling
 * the keys and looking up a step treat time alike: looping clips drop the whole passes, others
 * hold their ends.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Node.h"

namespace arena {

AnimationClip::AnimationClip(std::string name, bool loop) : name_(std::move(name)), loop_(loop) {}

const AnimationClip::Track* AnimationClip::FindTrack(const std::string& bone) const {
  for (const Track& t : tracks_)
    if (t.bone == bone) return &t;
  return nullptr;
}

// The reference points into tracks_, so it lasts only until another bone's track is appended.
AnimationClip::Track& AnimationClip::TrackFor(const std::string& bone) {
  for (Track& t : tracks_)
    if (t.bone == bone) return t;
  tracks_.push_back(Track{bone, {}, {}, {}, {}});
  return tracks_.back();
}

void AnimationClip::Insert(std::vector<Key>& keys, std::initializer_list<Key> added) {
  for (Key k : added) {
    // A NaN time would break the ordering the sort relies on, so non-finite times become 0; a time
    // of 1.2 becomes 1.
    k.time = std::clamp(std::isfinite(k.time) ? k.time : 0.0f, 0.0f, 1.0f);
    // A key at the time of one already there replaces it: two values at one instant would
    // make the curve run back to the first of them between the neighbouring keys.
    auto same = std::find_if(keys.begin(), keys.end(), [&](const Key& old) { return old.time == k.time; });
    if (same != keys.end())
      same->value = k.value;
    else
      keys.push_back(k);
  }
  std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

AnimationClip& AnimationClip::Rotate(const std::string& bone, std::initializer_list<Key> keys) {
  Track& track = TrackFor(bone);
  Insert(track.rotation, keys);
  track.rotationSteps.clear();
  track.positionSteps.clear();
  return *this;
}

AnimationClip& AnimationClip::Move(const std::string& bone, std::initializer_list<Key> keys) {
  Track& track = TrackFor(bone);
  Insert(track.position, keys);
  track.rotationSteps.clear();
  track.positionSteps.clear();
  return *this;
}

void AnimationClip::Step(const Track& track) const {
  track.rotationSteps.clear();
  track.positionSteps.clear();
  for (int i = 0; i <= kPoseSteps; ++i) {
    // The last step of a looping clip is its end, not its wrapped start.
    const float t = static_cast<float>(i) / kPoseSteps;
    // Sample would wrap 1.0 to 0.0, while the largest float below 1 stays at the end of the curve.
    const float at = loop_ && i == kPoseSteps ? std::nextafter(1.0f, 0.0f) : t;
    if (!track.rotation.empty()) {
      glm::quat q = SampleRotation(track, at);
      // q and -q are the same rotation; taking the sign nearer the previous step keeps the linear
      // blend in PoseRotation on the short way round.
      if (!track.rotationSteps.empty() && glm::dot(track.rotationSteps.back(), q) < 0.0f) q = -q;
      track.rotationSteps.push_back(q);
    }
    if (!track.position.empty()) track.positionSteps.push_back(Sample(track.position, at));
  }
}

int AnimationClip::StepAt(float t, float& fraction) const {
  if (!std::isfinite(t)) t = 0.0f;
  t = loop_ ? t - std::floor(t) : std::clamp(t, 0.0f, 1.0f);
  const float x = t * kPoseSteps;
  // Capping i at 127 leaves a step above it to blend with: t = 1 without looping gives step 127
  // and fraction 1, and t = 0.3 gives x = 38.4, so step 38 and fraction 0.4.
  const int i = std::min(static_cast<int>(x), kPoseSteps - 1);
  fraction = std::clamp(x - static_cast<float>(i), 0.0f, 1.0f);
  return i;
}

glm::quat AnimationClip::PoseRotation(const Track& track, float t) const {
  if (track.rotation.empty()) return glm::quat(1, 0, 0, 0);
  if (track.rotationSteps.empty()) Step(track);
  float f = 0.0f;
  const int i = StepAt(t, f);
  const glm::quat& a = track.rotationSteps[static_cast<size_t>(i)];
  const glm::quat& b = track.rotationSteps[static_cast<size_t>(i) + 1];
  return glm::normalize(a * (1.0f - f) + b * f);
}

glm::vec3 AnimationClip::PoseOffset(const Track& track, float t) const {
  if (track.position.empty()) return glm::vec3(0.0f);
  if (track.positionSteps.empty()) Step(track);
  float f = 0.0f;
  const int i = StepAt(t, f);
  const glm::vec3& a = track.positionSteps[static_cast<size_t>(i)];
  return a + (track.positionSteps[static_cast<size_t>(i) + 1] - a) * f;
}

glm::vec3 AnimationClip::Sample(const std::vector<Key>& keys, float t) const {
  const int n = static_cast<int>(keys.size());
  if (n == 0) return glm::vec3(0.0f);
  if (n == 1) return keys[0].value;
  if (!std::isfinite(t)) t = 0.0f;
  t = loop_ ? t - std::floor(t) : std::clamp(t, 0.0f, 1.0f);
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  int i = 0;
  while (i + 1 < n - 1 && keys[i + 1].time <= t) ++i;
  const Key& a = keys[i];
  const Key& b = keys[i + 1];
  const float span = b.time - a.time;
  if (span <= 1e-6f) return b.value;
  // Neighbours for the tangents; a looping clip whose ends sit at 0 and 1 wraps around.
  const bool wraps = loop_ && n >= 3 && keys.front().time <= 0.0f && keys.back().time >= 1.0f;
  // With keys at 0, 0.25, 0.75 and 1, the neighbour before the first is the third moved to -0.25,
  // and the one after the last is the second moved to 1.25, so both sides of the seam get the same
  // slope.
  Key before = i > 0 ? keys[i - 1] : (wraps ? Key{keys[n - 2].time - 1.0f, keys[n - 2].value} : a);
  Key after = i + 2 < n ? keys[i + 2] : (wraps ? Key{keys[1].time + 1.0f, keys[1].value} : b);
  auto tangent = [](const Key& prev, const Key& next) {
    const float dt = next.time - prev.time;
    return dt > 1e-6f ? (next.value - prev.value) / dt : glm::vec3(0.0f);
  };
  const glm::vec3 m0 = tangent(before, b) * span;
  const glm::vec3 m1 = tangent(a, after) * span;
  const float s = (t - a.time) / span;
  const float s2 = s * s, s3 = s2 * s;
  // Cubic Hermite weights: s = 0 gives a's value and s = 1 gives b's. The tangents carry the
  // factor span because s runs from 0 to 1 across the segment.
  return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * m0 + (-2 * s3 + 3 * s2) * b.value + (s3 - s2) * m1;
}

glm::quat AnimationClip::SampleRotation(const Track& track, float t) const {
  if (track.rotation.empty()) return glm::quat(1, 0, 0, 0);
  return EulerToQuat(Sample(track.rotation, t));
}

}  // namespace arena
