#include "fighters/OverheadFade.h"

#include <algorithm>

#include "fighters/FighterMatch.h"
#include "fighters/Player.h"
#include "fighters/ScreenFraming.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"

namespace arena {
namespace {
// 0 at a, 1 at b, linear between (either order).
float Ramp(float x, float a, float b) {
  if (a == b) return x >= b ? 1.0f : 0.0f;
  return std::clamp((x - a) / (b - a), 0.0f, 1.0f);
}

// The follow camera's lens and the main fighter's boxes on it, the same for every board of a
// world: worked out by the first board that asks in a frame, and again whenever the camera,
// the fighter or the fighter's own board moved since.
struct FighterOnScreen {
  long frame = -1;
  ObjectId camera, fighter;
  uint64_t cameraPose = 0, fighterPose = 0, ownBoardPose = 0;
  bool ownBoardShown = false;
  ScreenFraming::Lens lens;
  bool fighterSeen = false, ownBoardSeen = false;
  UiRect fighterBox, ownBoardBox;
};

const Node* OwnBoard(const Player& main) {
  const Node* own = main.parts.canvas.Get();
  return own && own->ActiveInHierarchy() ? own : nullptr;
}

const FighterOnScreen& FighterOn(const Camera& camera, const Player& main) {
  FighterOnScreen& f = World::Current().State<FighterOnScreen>();
  const Node* own = OwnBoard(main);
  const uint64_t cameraPose = camera.GetNode()->PoseVersion();
  const uint64_t fighterPose = main.GetNode()->PoseVersion();
  const uint64_t ownPose = own ? own->PoseVersion() : 0;
  if (f.frame == Time::FrameCount() && f.camera == camera.Id() && f.fighter == main.Id() &&
      f.cameraPose == cameraPose && f.fighterPose == fighterPose && f.ownBoardShown == (own != nullptr) &&
      f.ownBoardPose == ownPose)
    return f;
  f.frame = Time::FrameCount();
  f.camera = camera.Id();
  f.fighter = main.Id();
  f.cameraPose = cameraPose;
  f.fighterPose = fighterPose;
  f.ownBoardShown = own != nullptr;
  f.ownBoardPose = ownPose;
  f.lens = ScreenFraming::Lens::Of(camera);
  f.fighterSeen = ScreenFraming::FighterBox(f.lens, main, f.fighterBox);
  const Canvas* ownBoard = own ? own->GetComponent<Canvas>() : nullptr;
  f.ownBoardSeen = ownBoard && ScreenFraming::BoardBox(f.lens, *ownBoard, f.ownBoardBox);
  return f;
}
}  // namespace

// Until its first step the board is not drawn: a fighter or zombie made during a frame would
// otherwise show its board for that frame before anything about it is known.
void OverheadFade::OnCreate() {
  opacity_ = 0.0f;
  if (CanvasGroup* g = Group()) g->SetAlpha(0.0f);
}

CanvasGroup* OverheadFade::Group() {
  if (!group_) {
    CanvasGroup* g = GetNode()->GetComponent<CanvasGroup>();
    if (!g) g = GetNode()->AddComponent<CanvasGroup>();
    group_ = g;
  }
  return group_.Get();
}

float OverheadFade::DistanceFactor(float metres) const {
  return Ramp(metres, nearHidden, nearShown) * (1.0f - Ramp(metres, farShown, farHidden));
}

void OverheadFade::OnUpdate() {
  if (!ownerLooked_) {
    for (Node* n = GetNode()->Parent(); n && !owner_; n = n->Parent())
      if (Player* p = n->GetComponent<Player>()) owner_ = p;
    ownerLooked_ = true;
  }
  FighterMatch* match = FighterMatch::Instance;
  Player* main = match ? match->mainPlayer.Get() : nullptr;
  const Camera* camera = ScreenFraming::FollowCamera();
  float target = 1.0f;
  covers_ = false;
  if (camera && !(main && owner_.Get() == main)) {
    const float metres = glm::length(GetNode()->Position() - camera->GetNode()->Position());
    target = DistanceFactor(metres);
    if (!board_) board_ = GetNode()->GetComponent<Canvas>();
    const Canvas* board = board_.Get();
    if (main && board) {
      const FighterOnScreen& seen = FighterOn(*camera, *main);
      UiRect mine;
      if (seen.fighterSeen && ScreenFraming::BoardBox(seen.lens, *board, mine)) {
        covers_ = ScreenFraming::Overlap(mine, ScreenFraming::Grown(seen.fighterBox, coverMargin));
        // The fighter's own board counts as part of it.
        if (!covers_ && seen.ownBoardSeen)
          covers_ = ScreenFraming::Overlap(mine, ScreenFraming::Grown(seen.ownBoardBox, coverMargin));
      }
    }
  }
  const float step = coverSeconds > 0 ? Time::DeltaTime() / coverSeconds : 1.0f;
  clear_ = covers_ ? std::max(0.0f, clear_ - step) : std::min(1.0f, clear_ + step);
  opacity_ = target * clear_;
  if (CanvasGroup* g = Group()) g->SetAlpha(opacity_);
}

}  // namespace arena
