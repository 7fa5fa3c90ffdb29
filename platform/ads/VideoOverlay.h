#pragma once
// The full-screen "video" of the simulated ads service: a persistent interface root,
// "AdsOverlay", drawn over every other canvas and taking every touch while it shows.
//   AdsOverlay/Video             the moving picture
//   AdsOverlay/Countdown         "Reward in 12", then "Reward earned"
//   AdsOverlay/Progress/Fill     the progress bar
//   AdsOverlay/Close             the close button (appears after a few seconds)
// Its nodes are ordinary interface nodes, so automation scripts click AdsOverlay/Close.
#include <functional>

#include "platform/core/Object.h"

namespace arena {

class Node;
class Label;
class RectTransform;
class Image;

class VideoOverlay {
 public:
  static constexpr const char* kRootName = "AdsOverlay";
  static constexpr int kSortOrder = 30000;

  // Builds the nodes when they do not exist (again after everything was destroyed).
  void Show(std::function<void()> onClose);
  void Hide();
  // elapsed / length of the video; the close button shows once closeShown is true.
  void Update(float elapsed, float length, bool closeShown, bool earned);

 private:
  void Build();
  Ref<Node> root_;
  Ref<Label> countdown_;
  Ref<RectTransform> fill_;
  Ref<Node> close_;
  Ref<Image> sky_;
  Ref<RectTransform> sun_, hero_;
  std::function<void()> onClose_;
};

}  // namespace arena
