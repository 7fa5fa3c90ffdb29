#pragma once
// Settings shared by a whole subtree of interface nodes: an alpha multiplied into every
// colour below, whether its elements may be used (interactable) and whether they receive
// touches at all (blocksRaycasts: when false, touches pass through the whole subtree to
// whatever lies behind). Groups nest: alphas multiply, and one group that forbids wins,
// up to a group with ignoreParentGroups. A disabled or hidden group has no effect.
#include "platform/core/Component.h"

namespace arena {

class CanvasGroup : public Component {
 public:
  float Alpha() const { return alpha_; }
  void SetAlpha(float alpha);  // clamped to 0-1
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool interactable) { interactable_ = interactable; }
  bool BlocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool blocks) { blocksRaycasts_ = blocks; }
  bool IgnoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool ignore) { ignoreParentGroups_ = ignore; }

  // The combined effect of the groups at and above node (up to its canvas).
  static float AlphaAt(const Node* node);
  static bool InteractableAt(const Node* node);
  static bool BlocksRaycastsAt(const Node* node);

  std::string DumpState() const override;

 private:
  float alpha_ = 1.0f;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace arena
