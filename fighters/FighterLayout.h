#pragma once
// The layout of every fighter template (player and bot, all twelve characters): the parts the
// fighter logic reaches, by path from the template's root. content/fighters/FighterTemplates.cpp
// builds them under these names and resolves them into Player::parts once per copy (a missing
// part asserts, naming the template and the path); the fighter reads them there.
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/TemplateLayout.h"

namespace arena {

class Node;

struct FighterLayout {
  static constexpr LayoutPart kMiniMapIcon{"MiniMapIcon"};        // a flat marker the mini-map cameras see
  static constexpr LayoutPart kBody{"Body"};                      // the model; its renderers decide the bars
  static constexpr LayoutPart kPositionHit{"PositionHit"};        // where hit sparks appear
  static constexpr LayoutPart kPositionCamera{"PositionCamera"};  // where the follow camera sits
  static constexpr LayoutPart kShoulderLeft{"ShoulderLeft"};      // the anchor the follow camera trails
  static constexpr LayoutPart kSkillPivot{"SkillPivot"};          // launch point of the skill effect
  static constexpr LayoutPart kShield{"Shield"};                  // spawn protection and defense bubble
  static constexpr LayoutPart kTeamMarker0{"TeamMarker0"};        // ring under the feet of side 0
  static constexpr LayoutPart kTeamMarker1{"TeamMarker1"};        // ring under the feet of side 1
  static constexpr LayoutPart kCanvas{"Canvas"};                  // the overhead board
  static constexpr LayoutPart kAllyGroup{"Canvas/AllyGroup"};
  static constexpr LayoutPart kAllyHidden{"Canvas/AllyGroup/AllyHidden"};  // hides on allies
  static constexpr LayoutPart kOpponentMark{"Canvas/OpponentMark"};
  static constexpr LayoutPart kName{"Canvas/Name"};
  static constexpr LayoutPart kHealthFill{"Canvas/AllBar/HealthBar/Fill"};
  static constexpr LayoutPart kHealthText{"Canvas/AllBar/HealthBar/Text"};
  static constexpr LayoutPart kArmorFill{"Canvas/AllBar/ArmorBar/Fill"};
  static constexpr LayoutPart kMiniMapCamera{"Camera"};
  static constexpr LayoutPart kTornadoPool{"ListTornadoEffect"};  // three pooled tornadoes
  static constexpr LayoutPart kHitEffect{"HitEffect"};
  static constexpr LayoutPart kWaveEffect{"WaveEffect"};
  static constexpr LayoutPart kSkillEffect{"SkillEffect"};

  // Every part above (the content test checks each fighter template against it).
  static const std::vector<LayoutPart>& Parts();
};

// A fighter's parts, resolved once when its copy is built. A fighter made without the template
// (a test fixture) has none: every part is empty and the logic that uses it does nothing.
struct FighterParts {
  Ref<Node> body, positionHit, shield, teamMarker0, teamMarker1;
  Ref<Node> canvas, allyGroup, allyHidden, opponentMark, name;
  Ref<Node> miniMapCamera, tornadoPool;
  // Asserts, naming the template, for any part of FighterLayout that `root` lacks.
  static FighterParts Resolve(Node* root, const std::string& templateName);
};

}  // namespace arena
