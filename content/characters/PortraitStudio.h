#pragma once
// The portrait studio: each character's model in a booth of its own, far from any arena,
// before a camera that draws its head and shoulders into a picture of its own. A scene shows
// the studio while it opens (the cameras draw the pictures) and hides it a moment later, once
// every picture is drawn (StaggeredCameras::Drawn); the pictures keep the last drawing. The
// main menu's portraits and a match's avatar slots and result card both come from here.
//
// The cameras start two at a time (StaggeredCameras): none on the studio's first frame, so a
// scene's first frame does not wait for twelve portraits, then two more each frame, each
// drawing every frame from then on while the studio shows. The menu starts its selected
// character's camera first: the one portrait it shows is drawn on the frame after the first,
// which the curtain the scenes open under still covers nearly black. All twelve have drawn by the
// end of the studio's seventh frame, long before any other screen can show them; until its
// first drawing a picture is transparent.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"

namespace arena {

class Node;

class PortraitStudio {
 public:
  static constexpr int kPictureSize = 256;
  // Builds the booths of the twelve characters under `studio` and returns the picture of
  // each (render-target texture ids, by character id). The caller owns the pictures.
  static std::vector<uint32_t> Build(Node* studio);
};

// Gives pictures back when its node goes (a scene's studio that no one else releases).
class OwnedPictures : public Component {
 public:
  std::vector<uint32_t> pictures;

 protected:
  void OnDestroy() override;
};

}  // namespace arena
