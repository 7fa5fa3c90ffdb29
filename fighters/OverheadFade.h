#pragma once
// Fades an overhead board (a fighter's name board, a zombie's bars, an objective's display)
// by its distance from the follow camera, and takes it away where it would cover the main
// fighter on screen. The main fighter's own board is never faded.
//
// Opacity = near × far × clear:
//   near   0 closer to the camera than nearHidden, 1 from nearShown on (a board at the lens
//          would fill the screen);
//   far    1 up to farShown, 0 from farHidden on (a far board is only noise);
//   clear  goes to 0 within coverSeconds while the board's box on screen meets the main
//          fighter's box or the box of its own board, grown by coverMargin pixels, and back
//          to 1 as fast once it does not.
// The opacity is a CanvasGroup's alpha on the board's node (added when missing).
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace arena {

class Canvas;
class CanvasGroup;
class Player;

class OverheadFade : public Component {
 public:
  float nearHidden = 2.0f, nearShown = 4.0f;  // metres from the camera
  float farShown = 24.0f, farHidden = 36.0f;
  float coverMargin = 6.0f;    // pixels around the fighter's box
  float coverSeconds = 0.15f;  // how fast it goes and comes back

  // The opacity this frame (0 before the first step).
  float Opacity() const { return opacity_; }
  // The distance factors alone (near × far) for a board at this distance from the camera.
  float DistanceFactor(float metres) const;
  bool Covers() const { return covers_; }

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  CanvasGroup* Group();
  Ref<CanvasGroup> group_;
  Ref<Canvas> board_;
  Ref<Player> owner_;  // the fighter carrying the board, if any
  bool ownerLooked_ = false;
  float clear_ = 1.0f;
  float opacity_ = 0.0f;
  bool covers_ = false;
};

}  // namespace arena
