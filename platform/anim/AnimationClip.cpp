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

AnimationClip::Track& AnimationClip::TrackFor(const std::string& bone) {
  for (Track& t : tracks_)
    if (t.bone == bone) return t;
  tracks_.push_back(Track{bone, {}, {}});
  return tracks_.back();
}

void AnimationClip::Insert(std::vector<Key>& keys, std::initializer_list<Key> added) {
  for (Key k : added) {
    k.time = std::clamp(std::isfinite(k.time) ? k.time : 0.0f, 0.0f, 1.0f);
    keys.push_back(k);
  }
  std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

AnimationClip& AnimationClip::Rotate(const std::string& bone, std::initializer_list<Key> keys) {
  Insert(TrackFor(bone).rotation, keys);
  return *this;
}

AnimationClip& AnimationClip::Move(const std::string& bone, std::initializer_list<Key> keys) {
  Insert(TrackFor(bone).position, keys);
  return *this;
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
  return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * m0 + (-2 * s3 + 3 * s2) * b.value + (s3 - s2) * m1;
}

glm::quat AnimationClip::SampleRotation(const Track& track, float t) const {
  if (track.rotation.empty()) return glm::quat(1, 0, 0, 0);
  return EulerToQuat(Sample(track.rotation, t));
}

}  // namespace arena
