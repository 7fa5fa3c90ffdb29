/*
 * Lists the part paths of a fighter template and turns them into node references. Resolve first
 * checks the whole list, then looks up the parts that FighterParts keeps.
 */
#include "fighters/FighterLayout.h"

#include "platform/core/Node.h"

namespace arena {

const std::vector<LayoutPart>& FighterLayout::Parts() {
  // Resolve checks just what is listed here, so a new LayoutPart must be added or its absence goes
  // unnoticed.
  static const std::vector<LayoutPart> parts = {
      kMiniMapIcon,  kBody,        kPositionHit, kPositionCamera, kShoulderLeft, kSkillPivot,
      kShield,       kTeamMarker0, kTeamMarker1, kCanvas,         kAllyGroup,    kAllyHidden,
      kOpponentMark, kName,        kHealthFill,  kHealthText,     kArmorFill,    kMiniMapCamera,
      kTornadoPool,  kHitEffect,   kWaveEffect,  kSkillEffect,
  };
  return parts;
}

FighterParts FighterParts::Resolve(Node* root, const std::string& templateName) {
  // Covers parts that are not stored below too, such as kHealthFill, so a template lacking one
  // still asserts.
  for (const LayoutPart& part : FighterLayout::Parts()) TemplateLayout::Resolve(root, part, templateName);
  using L = FighterLayout;
  auto at = [root](const LayoutPart& part) { return Ref<Node>(TemplateLayout::Find(root, part.path)); };
  FighterParts p;
  p.body = at(L::kBody);
  p.positionHit = at(L::kPositionHit);
  p.shield = at(L::kShield);
  p.teamMarker0 = at(L::kTeamMarker0);
  p.teamMarker1 = at(L::kTeamMarker1);
  p.canvas = at(L::kCanvas);
  p.allyGroup = at(L::kAllyGroup);
  p.allyHidden = at(L::kAllyHidden);
  p.opponentMark = at(L::kOpponentMark);
  p.name = at(L::kName);
  p.miniMapCamera = at(L::kMiniMapCamera);
  p.tornadoPool = at(L::kTornadoPool);
  return p;
}

}  // namespace arena
