#pragma once
// The fighter templates: for each of the twelve characters a player template
// ("Player/<Name>") and a bot template ("AI/<Name>"), the names the spawners instantiate.
//
// The parts every fighter carries, and the paths the fighter logic reaches them by, are
// fighters/FighterLayout.h; each copy resolves them once as it is built (a missing part asserts).
// The children keep this order: 0 "MiniMapIcon", 1 "Body", 2 "PositionHit", 3 "PositionCamera",
// 4 "ShoulderLeft", 5 "SkillPivot", 6 "Shield", 7 "TeamMarker0", 8 "TeamMarker1", then "Canvas"
// (the overhead board), "Camera" (mini-map), "ListTornadoEffect", "HitEffect", "WaveEffect",
// "SkillEffect".
// The weapon object is "Weapon" inside the model (in the right hand).
//
// Tuning of the templates lives here, once: turning speed, body mass, volumes, effect timing.
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace arena {

class Node;
class Player;

class FighterTemplates {
 public:
  static constexpr float kSpeedRotate = 200.0f;  // degrees per second at full turn
  static constexpr float kMass = 5.0f;
  static constexpr float kSkillDrug = 0.985f;  // the skill effect slows a little each step
  static constexpr float kSkillRepeatingTime = 1.0f;
  static constexpr float kTornadoLifeTime = 1.4f;
  // The bots' navigation agent.
  static constexpr float kBotAcceleration = 40.0f;
  static constexpr float kBotAngularSpeed = 360.0f;
  static constexpr float kBotRadius = 0.5f;
  // Layer of the mini-map icons: only the mini-map cameras draw it.
  static constexpr int kMiniMapLayer = 8;

  static void Register();
  // The entry name of character id ("Knight"); the templates are "Player/" and "AI/" + it.
  static std::string EntryName(int idCharacter);
  static std::string PlayerTemplate(int idCharacter);
  static std::string AITemplate(int idCharacter);
  // Builds a fighter of character id (a bot when isAI) as a template root.
  static Node* Build(int idCharacter, bool isAI);
};

// Stand-in for the offline spawner until the offline map builder creates the fighter: the
// character stored under "CurrentCharacter" at a fixed pose, made the match controller's main
// fighter. Does nothing when a main fighter exists. Returns the fighter.
Player* SpawnFighterForTesting(const glm::vec3& position = glm::vec3(0.0f),
                               const glm::quat& rotation = glm::quat(1, 0, 0, 0));

}  // namespace arena
