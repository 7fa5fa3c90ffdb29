#include "fighters/CameraFollow.h"

#include "fighters/FighterPlatform.h"
#include "fighters/FighterRules.h"
#include "fighters/Player.h"
#include "fighters/ScreenFraming.h"
#include "platform/core/Node.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

namespace arena {

void CameraFollow::OnCreate() {
  RegisterInstance();
  myTransform = GetNode();
}

void CameraFollow::OnDestroy() { UnregisterInstance(); }

void CameraFollow::OnStart() {
  myTransform = GetNode();
  if (!camera) camera = GetNode();
  const float authored = FighterPlatform::FieldOfView(camera);
  if (authored > 0) fieldOfView_ = authored;
  if (playerFollowed) SetPlayerForCamera(playerFollowed.Get());
  if (positionFollow) offset = GetNode()->Position() - positionFollow->Position();
  FighterPlatform::SetShadowDistance(200);
}

void CameraFollow::SetPlayerForCamera(Player* player) {
  if (!player) return;
  positionCameraInCharacter = player->GetNode()->FindChild("PositionCamera");
  if (Node* anchor = positionCameraInCharacter.Get())
    GetNode()->SetPositionAndRotation(anchor->Position(), anchor->Rotation());
  positionFollow = player->shoudlerLeft;
  playerFollowed = player;
  if (positionCameraInCharacter && positionFollow)
    offset = positionCameraInCharacter->Position() - positionFollow->Position();
  FighterPlatform::SetOrthographicSize(camera, minFOV);
  FighterPlatform::SetShadowDistance(30);
}

void CameraFollow::OnPhysicsStep() {
  Node* follow = positionFollow.Get();
  Node* anchor = positionCameraInCharacter.Get();
  if (!follow || !anchor) return;
  offset = anchor->Position() - follow->Position();
  const glm::vec3 goal = anchor->Position() + offset;
  const float k = FighterRules::Clamp01(smoothLerp);
  Node* self = GetNode();
  const glm::vec3 position = self->Position() + (goal - self->Position()) * k;
  // Component-wise blend of the quaternions, then normalised. q and -q are one rotation: the
  // blend goes towards the one on the near side, or else, once the fighter has turned half
  // round, the camera would swing the long way about and sweep the fighter across the screen.
  const glm::quat from = self->Rotation();
  glm::quat to = anchor->Rotation();
  if (glm::dot(from, to) < 0.0f) to = -to;
  glm::quat blended(from.w + (to.w - from.w) * k, from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k,
                    from.z + (to.z - from.z) * k);
  self->SetPositionAndRotation(InFrontOfWalls(position), glm::normalize(blended));
  KeepClearOfThumbZones();
}

glm::vec3 CameraFollow::InFrontOfWalls(const glm::vec3& position) const {
  const Node* follow = positionFollow.Get();
  const Player* fighter = playerFollowed.Get();
  if (!follow || !fighter) return position;
  const glm::vec3 from = follow->Position();
  const glm::vec3 way = position - from;
  const float length = glm::length(way);
  if (length < 1e-4f) return position;
  const glm::vec3 dir = way / length;
  // Bodies that move (fighters, zombies, props) never push the camera: the ray goes on past them.
  float travelled = 0;
  for (int look = 0; look < kWallLooks && travelled < length; ++look) {
    RaycastHit hit;
    const glm::vec3 origin = from + dir * travelled;
    if (!Physics::Raycast(origin, dir, length - travelled, hit)) return position;
    const float at = travelled + hit.distance;
    const Node* struck = hit.collider ? FighterPlatform::ColliderNode(*hit.collider) : nullptr;
    bool moves = hit.rigidbody != nullptr;
    for (const Node* n = struck; n && !moves; n = n->Parent()) moves = n == fighter->GetNode();
    if (!moves) return from + dir * std::max(at - wallMargin, closestToWall);
    travelled = at + kWallSkip;
  }
  return position;
}

std::vector<UiRect> CameraFollow::ThumbZones() const {
  const float half = static_cast<float>(Screen::Width()) * 0.5f;
  glm::vec2 lo[2] = {glm::vec2(1e30f), glm::vec2(1e30f)}, hi[2] = {glm::vec2(-1e30f), glm::vec2(-1e30f)};
  for (const Ref<Node>& ref : thumbControls) {
    const Node* control = ref.Get();
    if (!control || !control->ActiveInHierarchy()) continue;
    const UiRect r = ScreenFraming::ControlBox(*control);
    if (r.width <= 0 || r.height <= 0) continue;
    const int side = r.Center().x < half ? 0 : 1;
    lo[side] = glm::min(lo[side], r.Min());
    hi[side] = glm::max(hi[side], r.Max());
  }
  const float margin = thumbZoneMargin * static_cast<float>(Screen::Height());
  std::vector<UiRect> zones;
  for (int side = 0; side < 2; ++side)
    if (hi[side].x > lo[side].x)
      zones.push_back(
          ScreenFraming::Grown({lo[side].x, lo[side].y, hi[side].x - lo[side].x, hi[side].y - lo[side].y}, margin));
  return zones;
}

void CameraFollow::KeepClearOfThumbZones() {
  if (thumbControls.empty() || !playerFollowed) return;
  Node* node = camera ? camera.Get() : GetNode();
  const Camera* view = node ? node->GetComponent<Camera>() : nullptr;
  if (!view || view->orthographic) return;
  const std::vector<UiRect> zones = ThumbZones();
  // The turn is worked out for a level view, so a tilted camera may need a second look.
  for (int pass = 0; pass < kClearPasses; ++pass)
    if (!TurnClearOfThumbZones(*view, zones)) return;
}

bool CameraFollow::TurnClearOfThumbZones(const Camera& view, const std::vector<UiRect>& zones) {
  UiRect box;
  if (!ScreenFraming::FighterBox(view, *playerFollowed, box)) return false;
  float left = -1e30f, right = 1e30f;  // the free band between the zones the fighter meets
  bool meets = false;
  const float half = static_cast<float>(Screen::Width()) * 0.5f;
  for (const UiRect& zone : zones) {
    if (!ScreenFraming::Overlap(zone, box)) continue;
    meets = true;
    if (zone.Center().x < half)
      left = std::max(left, zone.x + zone.width);
    else
      right = std::min(right, zone.x);
  }
  if (!meets) return false;
  // Where the box's centre must go: just clear of the zone it meets, or between both.
  const float centre = box.Center().x;
  float goal = centre;
  if (left > -1e29f && right < 1e29f)
    goal = (left + right) * 0.5f;
  else if (left > -1e29f)
    goal = left + box.width * 0.5f + 1.0f;
  else
    goal = right - box.width * 0.5f - 1.0f;
  // Horizontal angles of both points seen from the lens; turning by their difference moves
  // the picture across by the shift (a turn to the right moves things left).
  const float focal = static_cast<float>(view.PixelRect().w) * 0.5f / std::tan(glm::radians(view.fieldOfView) * 0.5f);
  const float middle = static_cast<float>(view.PixelRect().x) + static_cast<float>(view.PixelRect().z) * 0.5f;
  const float turn = std::atan((centre - middle) / focal) - std::atan((goal - middle) / focal);
  GetNode()->SetRotation(glm::angleAxis(turn, glm::vec3(0, 1, 0)) * GetNode()->Rotation());
  return true;
}

// The fighter moves in the physics steps after the camera's: the last look before the frame
// is drawn keeps it clear in the picture.
void CameraFollow::OnUpdate() { KeepClearOfThumbZones(); }

void CameraFollow::SetFieldOfView(float degrees) {
  fieldOfView_ = degrees;
  FighterPlatform::SetFieldOfView(camera, degrees);
}

void CameraFollow::ZoomOut() { StartZoom(maxFOV); }
void CameraFollow::ZoomIn() { StartZoom(minFOV); }

void CameraFollow::StartZoom(float goal) {
  if (c) StopRoutine(c);
  c = StartRoutine(HandleZoom(goal));
}

Routine CameraFollow::HandleZoom(float goal) {
  float t = 0;
  do {
    SetFieldOfView(fieldOfView_ + (goal - fieldOfView_) * (t / kZoomSeconds));
    t += Time::FixedDeltaTime();
    co_await WaitPhysicsStep();
  } while (t <= kZoomSeconds);
  c = {};
}

}  // namespace arena
