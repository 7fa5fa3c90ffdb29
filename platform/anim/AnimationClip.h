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
//
// Posing. The first PoseRotation / PoseOffset of a track samples its curves at kPoseSteps
// even steps of normalized time (rotations as quaternions); from then on they blend the two
// nearest steps, within a few hundredths of a degree (and of a millimetre) of the curves and
// without trigonometry, which is what an Animator posing a crowd needs. Adding keys drops a
// track's steps. Pose a clip from one thread at a time (the animators' main thread).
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
    // The curves at kPoseSteps + 1 even steps of normalized time, made on first use;
    // neighbouring rotations lie in one hemisphere.
    mutable std::vector<glm::quat> rotationSteps;
    mutable std::vector<glm::vec3> positionSteps;
  };
  static constexpr int kPoseSteps = 128;

  explicit AnimationClip(std::string name, bool loop = false);

  const std::string& Name() const { return name_; }
  bool Loop() const { return loop_; }
  const std::vector<Track>& Tracks() const { return tracks_; }
  const Track* FindTrack(const std::string& bone) const;

  // Adds rotation or position keys to a bone's track (created on first use). Keys are
  // kept sorted by time; times are clamped to [0, 1]; a key at the time of an existing one
  // replaces it (a clip's own keys over the guard pose it starts and ends in).
  AnimationClip& Rotate(const std::string& bone, std::initializer_list<Key> keys);
  AnimationClip& Move(const std::string& bone, std::initializer_list<Key> keys);

  // Samples a key list at normalized time t (looping clips wrap t; others clamp it).
  // An empty list gives zero.
  glm::vec3 Sample(const std::vector<Key>& keys, float t) const;
  // Rotation of a track at t as a quaternion (identity without rotation keys).
  glm::quat SampleRotation(const Track& track, float t) const;
  // The pose of a track at t from its steps (identity / zero without keys).
  glm::quat PoseRotation(const Track& track, float t) const;
  glm::vec3 PoseOffset(const Track& track, float t) const;

 private:
  Track& TrackFor(const std::string& bone);
  static void Insert(std::vector<Key>& keys, std::initializer_list<Key> added);
  void Step(const Track& track) const;
  // The step below t (wrapped or clamped like Sample) and the fraction towards the next.
  int StepAt(float t, float& fraction) const;
  std::string name_;
  bool loop_;
  std::vector<Track> tracks_;
};

}  // namespace arena
