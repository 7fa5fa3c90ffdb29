#pragma once
// A keyframed clip: per bone (a node found by name under the animated node), rotation keys
// in euler degrees and position keys, both over normalized time 0..1 and both relative to
// the bone's rest pose (rotation applied after the rest rotation, position added to the
// rest position). Keys are interpolated with smooth cubic (Catmull-Rom) curves; a looping
// clip wraps its curves so that the seam is smooth when its first and last keys match.
//
// Clips are plain data, shared by every animator that uses them (hold them through
// std::shared_ptr<const AnimationClip>). Building a clip is cheap; sampling allocates
// nothing.
#include <initializer_list>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace arena {

class AnimationClip {
 public:
  struct Key {
    float time = 0.0f;  // normalized, [0, 1]
    glm::vec3 value{0.0f};
  };
  struct Track {
    std::string bone;
    std::vector<Key> rotation;  // euler degrees (roll Z, pitch X, yaw Y) after the rest rotation
    std::vector<Key> position;  // offset added to the rest position
  };

  explicit AnimationClip(std::string name, bool loop = false);

  const std::string& Name() const { return name_; }
  bool Loop() const { return loop_; }
  const std::vector<Track>& Tracks() const { return tracks_; }
  const Track* FindTrack(const std::string& bone) const;

  // Adds rotation or position keys to a bone's track (created on first use). Keys are
  // kept sorted by time; times are clamped to [0, 1].
  AnimationClip& Rotate(const std::string& bone, std::initializer_list<Key> keys);
  AnimationClip& Move(const std::string& bone, std::initializer_list<Key> keys);

  // Samples a key list at normalized time t (looping clips wrap t; others clamp it).
  // An empty list gives zero.
  glm::vec3 Sample(const std::vector<Key>& keys, float t) const;
  // Rotation of a track at t as a quaternion (identity without rotation keys).
  glm::quat SampleRotation(const Track& track, float t) const;

 private:
  Track& TrackFor(const std::string& bone);
  static void Insert(std::vector<Key>& keys, std::initializer_list<Key> added);
  std::string name_;
  bool loop_;
  std::vector<Track> tracks_;
};

}  // namespace arena
