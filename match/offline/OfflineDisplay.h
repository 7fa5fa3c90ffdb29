#pragma once
// Small helpers the offline objects share for their displays over the head or the object
// ("Canvas"): finding a fill by child indices, drawing a bar, writing a label, making a
// display catch no touches, and playing a group of particle effects.
#include <initializer_list>
#include <string>

namespace arena {

class Node;
class RectTransform;
class Label;

class OfflineDisplay {
 public:
  // The node reached from root by child indices (each must exist), or nullptr.
  static Node* ChildAt(Node* root, std::initializer_list<int> path);
  static RectTransform* FindRect(Node* root, std::initializer_list<int> path);
  static Label* FindLabel(Node* root, std::initializer_list<int> path);
  // A bar fill: width from 0 (fraction 0) to 1215 (fraction 1, clamped), height 60.
  static void DrawBar(RectTransform* bar, float fraction);
  static void SetText(Label* label, const std::string& text);
  // The display and everything under it catch no touches.
  static void MakeNonInteractive(Node* canvas);
  // Plays or stops the particle effect on node and on each of its direct children.
  static void PlayParticles(Node* node, bool play);
  // A number in its shortest decimal form: 1200 -> "1200", 12.5 -> "12.5".
  static std::string ShortNumber(float value);
  // "hp/maxHP" as the objects show it.
  static std::string HealthText(float hp, float maxHp);
};

}  // namespace arena
