#pragma once
// The follow camera of a gameplay scene: trails the main fighter from behind, zooms out
// during skill moves and back in at death. One per scene, published through Instance from
// its creation until it goes.
//
// Each physics step the camera covers smoothLerp (10 %) of the way to a goal that lies as far
// beyond the fighter's "PositionCamera" as "PositionCamera" lies from the fighter's shoulder,
// and turns the same share towards "PositionCamera"'s rotation. A zoom runs for 1 s of
// physics steps; a new zoom request stops the running one, so the last request wins.
//
// The fighter stays clear of the thumb zones: the shown thumbControls on the left half of
// the screen make one zone (their box, grown by thumbZoneMargin of the screen height), those
// on the right half another. After each step, if the fighter's box on screen meets a zone,
// the camera turns about the vertical just enough that it does not (between the two zones
// when it meets both). With no controls, or none in the way, the step is exactly the trail.
//
// A wall between the fighter's shoulder and the camera brings the camera in to wallMargin in
// front of it (never closer than closestToWall to the shoulder), so the fighter is never hidden
// behind the arena; bodies that move (fighters, zombies) do not count as walls.
#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/UiRect.h"

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"

namespace arena {

class Camera;
class Player;

class CameraFollow : public Component, public SceneSingleton<CameraFollow> {
 public:
  static constexpr float kZoomSeconds = 1.0f;

  Ref<Node> camera;  // the node of the camera on this object
  Ref<Node> myTransform;
  Ref<Player> playerFollowed;
  Ref<Node> positionFollow;             // the followed fighter's shoulder
  Ref<Node> positionCameraInCharacter;  // the followed fighter's "PositionCamera"
  glm::vec3 offset{0.0f};
  float smoothLerp = 0.1f;
  float minFOV = 60;
  float maxFOV = 72;
  RoutineHandle c;                       // the zoom routine running, if any
  std::vector<Ref<Node>> thumbControls;  // the on-screen controls under the player's thumbs
  float thumbZoneMargin = 0.02f;         // share of the screen height around each zone
  float wallMargin = 0.4f;               // metres the camera keeps in front of a wall
  float closestToWall = 1.0f;            // metres from the shoulder at the least

  // Where the camera may stand on its way to position: there, or in front of the first wall.
  glm::vec3 InFrontOfWalls(const glm::vec3& position) const;

  // The thumb zones in window pixels this frame: left, then right (empty ones left out).
  std::vector<UiRect> ThumbZones() const;
  // Turns the camera so that the fighter's box leaves the thumb zones (see above).
  void KeepClearOfThumbZones();

  void SetPlayerForCamera(Player* player);
  void ZoomOut();
  void ZoomIn();
  // The field of view the zoom routines drive (mirrored onto the camera).
  float FieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(float degrees);

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnPhysicsStep() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  Routine HandleZoom(float goal);
  void StartZoom(float goal);
  static constexpr int kClearPasses = 3;
  static constexpr int kWallLooks = 4;       // bodies a ray may pass before it gives up
  static constexpr float kWallSkip = 0.05f;  // metres past a body before looking on
  // One turn towards clear; false when the fighter already is clear (or out of view).
  bool TurnClearOfThumbZones(const Camera& view, const std::vector<UiRect>& zones);
  float fieldOfView_ = 60;
};

}  // namespace arena
