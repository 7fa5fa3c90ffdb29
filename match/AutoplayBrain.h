#pragma once
// Plays the local fighter of an offline match by itself (`--autoplay`), for tests and as a
// demo. It presses the same on-screen controls a player does, and walks the navigation
// mesh's shortest path to its goal (turning towards the next corner, running while it is
// roughly in front). It decides ten times a second, as a thumb would, and lets go of every
// control when the match ends.
//
// What it does, most urgent first:
// - out of a boss's skill zone at once;
// - shield up when several enemies (or a boss) are about to strike;
// - the skill when its strike line ahead holds a group, a boss or a portal; with the skill
//   charged it turns towards the best such line near its facing;
// - crowded without a shield, it breaks away towards open ground and turns back on the
//   ones that follow, fighting at the edge of the group;
// - hurt, it runs to a ready health pack;
// - the objective: a Rescue level walks into every cage, then leads the freed captives onto
//   the helicopter pad, waiting for stragglers; a Destroy level strikes the portals one after
//   another; a Protect level intercepts the zombie nearest to a standing generator and
//   otherwise guards the nearest one; every other match hunts the enemy (or fighter of
//   another side) with the fewest others beside it.
// It strikes whatever is in reach in front (a portal too).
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
  // Presses or lets go of an on-screen control as a finger would; *held remembers which.
  static void Hold(Node* control, bool pressed, bool* held);
  // Set by the program from `--autoplay`; the offline scene adds a brain when it is on.
  static inline bool enabled = false;

  // --- tuning ---
  float thinkInterval = 0.1f;     // seconds between decisions
  float reach = 2.6f;             // strikes closer than this (metres)
  float aimDegrees = 14.0f;       // turns while the target is further off to one side
  float runAimDegrees = 50.0f;    // runs only while the target is roughly in front
  float turnRadius = 3.2f;        // of a turn at full run
  float strikeDegrees = 40.0f;    // an enemy this far off the facing is still struck
  float threatRadius = 3.8f;      // an enemy this close can strike soon
  int crowdCount = 2;             // this many threats make a crowd
  int shieldCrowd = 3;            // shields with this many threats
  float shieldExitSeconds = 1.0f; // breaks away this long before the shield ends
  float closingRadius = 7.0f;     // ... or this many foes this close
  int closingCount = 4;
  float breakAwaySeconds = 2.5f;  // a break-away lasts at most this long ...
  float clearRadius = 5.5f;       // ... or until no enemy is this close
  float turnBackRest = 0.6f;      // and the next one waits this long after it
  float hurtShare = 0.6f;         // heads for a health pack below this share of health ...
  float wornArmorShare = 0.3f;    // ... or with armor below this share
  float wornShare = 0.85f;        // and health below this one
  float lowShare = 0.5f;          // below this share of health it fights only lone foes
  float groupDepth = 2.5f;        // foes this much further than the target stand with it ...
  int groupCount = 2;             // ... and this many of them make a group to keep clear of
  float engageRadius = 5.0f;      // an enemy this close is fought before the objective
  float portalReach = 2.8f;       // strikes a portal whose centre is closer than this ...
  float portalStand = 1.6f;       // ... standing this close to it
  float skillStandOff = 4.0f;     // sends the skill through a portal from this far
  float straggleDistance = 9.0f;  // leading captives, waits while one is further behind
  float guardRadius = 22.0f;      // a zombie this close to a generator is intercepted
  float guardStay = 8.0f;         // a break-away stays this close to the guarded generator
  float portalStay = 10.0f;       // ... and to the portal it strikes
  float cornerReached = 0.8f;     // a path corner this close counts as passed
  float skillLength = 12.0f;      // the skill's strike line: this long ...
  float skillHalfWidth = 2.0f;    // ... and this wide on each side
  int skillGroup = 3;             // enemies in the line worth the skill
  float skillAimDegrees = 70.0f;
  float skillMinPortal = 2.0f;    // a portal closer than this is missed by the skill  // turns for a skill line this far off the facing
  float dangerMargin = 1.5f;      // keeps this far outside a boss's skill zone

 protected:
  void OnUpdate() override;

 private:
  struct Foe {
    glm::vec3 at{0.0f};
    float distance = 0;
    bool boss = false;
  };
  struct Sight {
    std::vector<Foe> foes;  // living enemies (and fighters of another side), nearest first
    int threats = 0;        // foes within threatRadius
    int closing = 0;        // foes within closingRadius
    bool bossThreat = false;
    glm::vec3 threatCentre{0.0f};
    bool inReach = false;  // some foe is in reach and in front
    bool inDanger = false;
    glm::vec3 dangerAt{0.0f};  // the nearest boss skill zone we stand in
  };
  Sight Look(const Player& me) const;
  void Think(GameManager& gm, Player& me);
  // The objective's goal (false: none, then hunt). `stopAt` is how close to stand;
  // `strikeGoal` when the goal itself is struck (a portal).
  bool Objective(GameManager& gm, const Player& me, const Sight& s, glm::vec3* goal, float* stopAt,
                 bool* strikeGoal) const;
  // The foe to fight: near, with few others beside it.
  const Foe* EdgeTarget(const Sight& s) const;
  // Worth of the skill's strike line from `from` along `dir` (enemies, bosses and portals in it).
  float LineWorth(const Sight& s, const glm::vec3& from, const glm::vec3& dir, bool portals) const;
  // Keeps away (goal, stop and run angle replaced) from a target at the front of a group.
  void KeepClear(const Player& me, const Sight& s, const Foe& target, bool shielded, glm::vec3* goal, float* stopAt,
                 float* runDegrees) const;
  // A way out of a crowd: open ground, little turning, away from the walls.
  glm::vec3 BreakAwayDirection(const Player& me, const Sight& s) const;
  // The point to head for now on the walkable path to goal (goal itself without a mesh).
  glm::vec3 NextCorner(const glm::vec3& from, const glm::vec3& goal);
  // Turns towards aim, and runs (when asked) while aim is roughly in front.
  void Steer(GameManager& gm, Player& me, const glm::vec3& aim, bool run, float runDegrees);
  bool FindHealthPack(const glm::vec3& from, glm::vec3* at) const;
  bool FindPortal(const glm::vec3& from, glm::vec3* at) const;
  void ReleaseAll();
  static void Click(Node* button);

  float timeThink_ = 0;
  float timeBreakAway_ = 0;  // > 0 while breaking away
  float timeRest_ = 0;       // > 0 while no new break-away starts
  float timeSkillReady_ = 0;  // how long the skill has been charged
  glm::vec3 lastPosition_{0.0f};
  glm::vec3 anchor_{0.0f};
  float anchorRadius_ = 0;
  float timeStuck_ = 0;  // time breaking away without getting anywhere
  bool run_ = false, left_ = false, right_ = false;
  float sinceRunPress_ = 10;
  std::vector<glm::vec3> corners_;
  mutable std::vector<glm::vec3> probe_;
};

}  // namespace arena
