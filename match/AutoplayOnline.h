#pragma once
// The online half of `--autoplay`. Online every strike that lands kills, unless the one struck
// is protected (spawn protection or the shield), so the offline brain's way of walking up to
// the nearest enemy gets the fighter killed within seconds. Online this brain plays the local
// fighter instead (it switches the offline brain on the same node off), through the same
// on-screen controls a player presses:
//  - it raises the shield when an enemy close by swings at it, two enemies crowd it, or an
//    enemy's skill effect flies at it;
//  - it picks its fights: the target is the enemy that is near and has the least company,
//    and never one that is protected while another is open;
//  - while it is protected, or its shield is ready to answer a swing, it closes in and
//    strikes; with neither, it keeps its distance from every enemy in striking range of a
//    bot, and strikes only what comes into reach in front of it, or casts the skill when
//    charged and the target is in the effect's path;
//  - once the result card shows it reads it for a moment, as a player would, and presses
//    HOME, so a headless game goes from the menu through a whole match and back.
// It decides ten times a second and lets go of every control when the match is not playing.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace arena {

class GameManager;
class Node;
class Player;

class AutoplayOnline : public Component {
 public:
  float readSeconds = 3.0f;  // the result card stays this long before HOME

  // --- tuning ---
  float thinkInterval = 0.1f;  // seconds between decisions
  float reach = 2.6f;          // strikes an enemy closer than this, in front
  float strikeDegrees = 40.0f;
  float skillReach = 9.0f;      // casts the skill at an enemy this close, in front
  float skillDegrees = 12.0f;   // ... and this close to the facing
  float swingRadius = 5.0f;     // an enemy this close in its swing is met with the shield
  float effectRadius = 7.0f;    // an enemy's skill effect this close, coming, too
  float keepAway = 16.0f;       // unprotected without a shield: stays this far from enemies
  float companyRadius = 10.0f;  // enemies this close to a target count as its company
  float companyCost = 8.0f;     // metres a target's companion weighs in the choice
  float aimDegrees = 14.0f;     // turns while the aim is further off to one side
  float runAimDegrees = 50.0f;  // runs only while the aim is roughly in front
  float cornerReached = 0.8f;   // a path corner this close counts as passed
  float protectionMargin = 1.5f;  // seconds before its protection ends that it turns cautious

 protected:
  void OnUpdate() override;

 private:
  struct Foe {
    Player* player;
    glm::vec3 at;
    float distance;
    bool open;  // can be hurt now (not protected)
  };
  std::vector<Foe> Foes(const Player& me) const;
  bool EffectComing(const Player& me) const;
  void Think(GameManager& gm, Player& me);
  void ReadResult(GameManager& gm);
  glm::vec3 NextCorner(const glm::vec3& from, const glm::vec3& goal);
  void Steer(GameManager& gm, Player& me, const glm::vec3& aim, bool run);
  void ReleaseAll(GameManager& gm);

  bool playing_ = false;  // this brain plays the fighter (online)
  float timeThink_ = 0;
  float timeResult_ = 0;
  bool pressed_ = false;
  bool run_ = false, left_ = false, right_ = false;
  std::vector<glm::vec3> corners_;
};

}  // namespace arena
