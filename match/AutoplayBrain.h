#pragma once
// Plays the local fighter of an offline match by itself (`--autoplay`), for tests and as a
// demo. It presses the same on-screen controls a player does, and walks the navigation
// mesh's shortest path to its goal (turning towards the next corner, running while it is
// roughly in front). The goal follows the objective: a Rescue level walks into every cage,
// then leads the freed captives onto the helicopter pad, waiting for stragglers; a Destroy
// level strikes the portals one after another; a Protect level intercepts the zombie
// nearest to a standing generator and otherwise guards the nearest one; every other match
// hunts the nearest living enemy or fighter of another side. An enemy that comes close is
// fought first. It strikes whatever is in reach in front (a portal too), uses the skill
// when charged, raises the shield when hurt or crowded; crowded without a shield, it
// breaks away for a moment and turns back on the ones that follow; hurt, it runs to a
// ready health pack. It decides ten times a second, as a thumb would, and lets go of every
// control when the match ends.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace arena {

class Node;
class GameManager;
class Player;

class AutoplayBrain : public Component {
 public:
  // Set by the program from `--autoplay`; the offline scene adds a brain when it is on.
  static inline bool enabled = false;

  // --- tuning ---
  float thinkInterval = 0.1f;   // seconds between decisions
  float reach = 2.6f;           // strikes closer than this (metres)
  float aimDegrees = 14.0f;     // turns while the target is further off to one side
  float runAimDegrees = 50.0f;  // runs only while the target is roughly in front
  float crowdRadius = 4.0f;     // shields when this many enemies are this close ...
  int crowdCount = 2;
  float hurtShare = 0.7f;         // ... or when health falls below this share
  float strikeDegrees = 40.0f;    // an enemy this far off the facing is still struck
  float retreatSeconds = 1.2f;    // a break-away lasts this long ...
  float retreatRest = 1.5f;       // ... and the next one waits this long after it
  float engageRadius = 5.0f;      // an enemy this close is fought before the objective
  float portalReach = 3.4f;       // strikes a portal whose centre is closer than this
  float straggleDistance = 9.0f;  // leading captives, waits while one is further behind
  float guardRadius = 22.0f;      // a zombie this close to a generator is intercepted
  float cornerReached = 0.8f;     // a path corner this close counts as passed

 protected:
  void OnUpdate() override;

 private:
  struct Sight {
    bool hasEnemy = false;
    glm::vec3 enemy{0.0f};  // the nearest living enemy
    float nearest = 0;
    int crowd = 0;  // living enemies within crowdRadius
    glm::vec3 crowdCentre{0.0f};
    bool inReach = false;  // some enemy is in reach and in front
  };
  Sight Look(const Player& me) const;
  void Think(GameManager& gm, Player& me);
  // The objective's goal (false: none, then hunt). `stopAt` is how close to stand;
  // `strikeGoal` when the goal itself is struck (a portal).
  bool Objective(GameManager& gm, const Player& me, const Sight& s, glm::vec3* goal, float* stopAt,
                 bool* strikeGoal) const;
  // The point to head for now on the walkable path to goal (goal itself without a mesh).
  glm::vec3 NextCorner(const glm::vec3& from, const glm::vec3& goal);
  // Turns towards aim, and runs (when asked) while aim is roughly in front.
  void Steer(GameManager& gm, Player& me, const glm::vec3& aim, bool run);
  bool ShieldReady(GameManager& gm) const;
  bool FindHealthPack(const glm::vec3& from, glm::vec3* at) const;
  bool FindPortal(const glm::vec3& from, glm::vec3* at) const;
  void Hold(Node* control, bool pressed, bool* held);
  void ReleaseAll();
  static void Click(Node* button);

  float timeThink_ = 0;
  float timeRetreat_ = -100;  // > 0 while breaking away
  bool run_ = false, left_ = false, right_ = false;
  std::vector<glm::vec3> corners_;
};

}  // namespace arena
