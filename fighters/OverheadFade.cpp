#include "fighters/OverheadFade.h"

#include <algorithm>

#include "fighters/FighterMatch.h"
#include "fighters/Player.h"
#include "fighters/ScreenFraming.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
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
    const Canvas* board = GetNode()->GetComponent<Canvas>();
    UiRect mine, fighter;
    if (main && board && ScreenFraming::BoardBox(*camera, *board, mine) &&
        ScreenFraming::FighterBox(*camera, *main, fighter)) {
      covers_ = ScreenFraming::Overlap(mine, ScreenFraming::Grown(fighter, coverMargin));
      // The fighter's own board counts as part of it.
      const Node* own = main->parts.canvas.Get();
      const Canvas* ownBoard = own && own->ActiveInHierarchy() ? own->GetComponent<Canvas>() : nullptr;
      UiRect ownBox;
      if (!covers_ && ownBoard && ScreenFraming::BoardBox(*camera, *ownBoard, ownBox))
        covers_ = ScreenFraming::Overlap(mine, ScreenFraming::Grown(ownBox, coverMargin));
    }
  }
  const float step = coverSeconds > 0 ? Time::DeltaTime() / coverSeconds : 1.0f;
  clear_ = covers_ ? std::max(0.0f, clear_ - step) : std::min(1.0f, clear_ + step);
  opacity_ = target * clear_;
  if (CanvasGroup* g = Group()) g->SetAlpha(opacity_);
}

}  // namespace arena
