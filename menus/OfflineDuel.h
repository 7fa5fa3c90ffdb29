#pragma once
// A duel in the offline arena against one bot, started from the campaign (the shown
// stage's opponent), the league (the current round's opponent) or the training page (the
// chosen character and difficulty). The page hands a request to Begin, which loads the
// "Duel" scene; the scene's OfflineDuel component places the player's fighter and the
// bot, watches the fight and, when one of them falls, records the result and returns to
// the main menu, which reopens the page the duel came from.
//
// A won campaign duel sets the stage's clear flag; a won league duel sets the round's
// clear flag for the character that fought it and, when it was the current round, moves
// "CurrentRound" on by one (6 when the ladder is done). Campaign and league wins pay the
// money and experience of the opponent's level (HandleDatabase's reward formulas); a
// training duel changes nothing stored. One hit kills between fighters.
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace arena {

class Label;
class Player;

class OfflineDuel : public Component {
 public:
  enum class Kind { Campaign, League, Training };
  struct Request {
    Kind kind = Kind::Training;
    int chapter = 0;      // campaign
    int stage = 0;        // campaign
    int round = 0;        // league
    int idCharacter = 0;  // the player's fighter
    int idEnemy = 0;      // the bot's character
    int levelEnemy = 0;   // the stored opponent's level (campaign, league)
    float skill = 0.5f;   // the bot's skill, 0 (gentlest) .. 1 (sharpest)
    int arena = 0;        // training arena (its light and colours)
  };
  static constexpr const char* kSceneName = "Duel";
  static constexpr float kReturnDelay = 3.0f;

  // Stores the request and loads the duel scene.
  static void Begin(const Request& request);
  // The duel the next "Duel" scene plays (a training duel against character 1 when none).
  static Request Pending();
  // The page a finished duel came from, once: the menu reopens it.
  static std::optional<Kind> TakeReturnPage();
  // How sharp the bot plays against a stored opponent of a level, and at a training
  // difficulty (0 easy, 1 normal, 2 hard).
  static float SkillForLevel(int level);
  static float SkillForDifficulty(int levelAI);
  // Whether the player may fight with a character: owned, or on a running trial (as the
  // menu's play button).
  static bool CanFightWith(int idCharacter);
  // Leaves the duel undecided (nothing is recorded) and goes back to the page.
  void ButtonLeave();
  // Writes what a result changes in the store (also used by tests).
  static void ApplyResult(const Request& request, bool won);

  // --- scene fields ---
  std::vector<std::string> listPlayerGO;  // player template per character id
  std::vector<std::string> listBotGO;     // bot template per character id
  glm::vec3 playerSpawn{0, 0, -6};
  glm::vec3 botSpawn{0, 0, 6};
  Ref<Node> resultBanner;  // shown with the result; its child 0 holds the label
  Ref<Label> resultText;

  // --- state ---
  Request request;
  Ref<Player> player;
  Ref<Player> bot;
  bool decided = false;
  bool won = false;

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  Player* Spawn(const std::vector<std::string>& templates, int idCharacter, glm::vec3 at, glm::vec3 facing, int side);
  Routine ReturnToMenu();
  bool skillSet_ = false;
};

}  // namespace arena
