/*
 * Finds display parts by walking child indices from a root and writes bars, labels and touch
 * settings to them. The lookups answer nullptr for a missing part and the drawing calls accept
 * nullptr, so callers can chain them without checks of their own.
 */
#include "match/offline/OfflineDisplay.h"

#include <algorithm>
#include <cstdio>

#include "match/offline/OfflineRules.h"
#include "platform/core/Node.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace arena {

Node* OfflineDisplay::ChildAt(Node* root, std::initializer_list<int> path) {
  Node* n = root;
  for (int index : path) {
    // Tested before each step, so a null root or a missing child ends the walk. An empty path
    // returns the root itself.
    if (!n) return nullptr;
    n = n->GetChild(index);
  }
  return n;
}

RectTransform* OfflineDisplay::FindRect(Node* root, std::initializer_list<int> path) {
  Node* n = ChildAt(root, path);
  return n ? n->GetComponent<RectTransform>() : nullptr;
}

Label* OfflineDisplay::FindLabel(Node* root, std::initializer_list<int> path) {
  Node* n = ChildAt(root, path);
  return n ? n->GetComponent<Label>() : nullptr;
}

void OfflineDisplay::DrawBar(RectTransform* bar, float fraction) {
  if (!bar) return;
  // The clamp keeps a fraction outside 0 to 1 from drawing a reversed or overlong bar; 0.5 gives
  // 607.5.
  bar->SetWidth(OfflineRules::kBarWidth * std::clamp(fraction, 0.0f, 1.0f));
  bar->SetHeight(OfflineRules::kBarHeight);
}

void OfflineDisplay::SetText(Label* label, const std::string& text) {
  if (label) label->SetText(text);
}

void OfflineDisplay::MakeNonInteractive(Node* canvas) {
  if (!canvas) return;
  CanvasGroup* group = canvas->GetComponent<CanvasGroup>();
  if (!group) group = canvas->AddComponent<CanvasGroup>();
  group->SetBlocksRaycasts(false);
  for (Graphic* graphic : canvas->GetComponentsInChildren<Graphic>(true)) graphic->SetRaycastTarget(false);
}

void OfflineDisplay::PlayParticles(Node* node, bool play) {
  if (!node) return;
  auto apply = [play](Node* n) {
    if (auto* ps = n->GetComponent<ParticleSystem>()) play ? ps->Play() : ps->Stop();
  };
  apply(node);
  for (Node* child : node->Children()) apply(child);
}

std::string OfflineDisplay::ShortNumber(float value) {
  char text[32];
  // Seven significant digits hide float noise: 0.1f prints as "0.1", not 0.10000000149. From ten
  // million on, the format switches to an exponent, as in "1e+07".
  std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
  return text;
}

std::string OfflineDisplay::HealthText(float hp, float maxHp) { return ShortNumber(hp) + "/" + ShortNumber(maxHp); }

}  // namespace arena
