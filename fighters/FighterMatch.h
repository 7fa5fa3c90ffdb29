#pragma once
// What a fighter (with its effects, its camera helpers and its bot brain) needs from the match
// it plays in: whether the match is online and playing, its mode, the main fighter, the
// on-screen controls the main fighter binds, the mode interface its duel board is drawn on,
// the outcomes it writes (kills of the solo bot, the finishing place, an offline loss) and the
// reports it makes (scores, deaths, hit sparks). The match controller (GameManager) is the one
// implementation; it registers itself in its world at creation, and fighters reach it as
// FighterMatch::Instance, so fighters/ never links the match.
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "save/GameMode.h"

namespace arena {

class Button;
class ExplosionEffect;
class Node;
class Player;

class FighterMatch {
 public:
  static inline const CurrentInstance<FighterMatch> Instance{};

  enum class StatusNetwork { Offline = 0, Online = 1 };
  enum class StatusGame { Nothing = 0, SearchingForPlayer = 1, Start = 2, Playing = 3, End = 4 };

  virtual ~FighterMatch() = default;

  // --- the match ---
  StatusNetwork statusNetwork = StatusNetwork::Online;  // authored per scene
  StatusGame statusGame = StatusGame::Start;            // the offline scene authors Playing
  // The stored mode choice, parsed by the controller (see GameManager::ReadModes).
  OnlineMode onlineMode = OnlineMode::None;
  OfflineMode offlineMode = OfflineMode::None;
  const OnlineModeRules& Rules() const { return RulesOf(onlineMode); }
  Ref<Player> mainPlayer;

  // --- on-screen controls of the local fighter (bound by the fighter) ---
  Ref<Node> rotateLeftButton, rotateRightButton, runButton;
  Ref<Node> moveStick;  // the thumb stick of the stick layout (hidden in the buttons one)
  Ref<Button> attackButton1, attackButton2, defenseButton;
  Ref<Node> mainUI;                    // the mode's interface (the duel board in Solo)
  std::vector<int> listAvatarTexture;  // picture (texture id) per character id
  // Skill effects registered at their first activation; the online flow removes those whose
  // owner fighter is gone.
  std::vector<Ref<ExplosionEffect>> listExplosionEffect;

  // --- outcomes the fighters write ---
  int countKilledAI = 0;      // kills of the solo bot, kept across its respawns
  bool isSoloWithAI = false;  // the solo opponent is a bot
  int position = 0;           // the main fighter's finishing place
  bool isOfflineWin = false;

  // --- reports ---
  // A kill scores for the killer's side (offline directly, online through the master).
  virtual void SetScoreTeam(int idTeam) = 0;
  virtual void SetScoreTeam_RPC_MasterClient(int idTeam) = 0;
  virtual void CreateDeathNotification_RPC(int idPlayer, const std::string& namePlayer, int killerViewId) = 0;
  // Shows hit sparks exactly at positionSpawn.
  virtual void CreateEffectHit(Node* positionSpawn) = 0;
};

}  // namespace arena
