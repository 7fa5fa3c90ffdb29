/*
 * Carries a duel over two scene loads by way of two file-level values. Begin parks a request,
 * OnStart in the duel scene consumes it and places both fighters, and OnUpdate waits for one to
 * fall. The outcome then goes to the store through ApplyResult, to GameManager and to the banner,
 * while returnPage is left for the menu to collect. The decided flag is raised once, by a fall or
 * by ButtonLeave, and keeps a second outcome from being recorded.
 */
#include "menus/OfflineDuel.h"

#include <algorithm>
#include <cmath>

#include "fighters/AI.h"
#include "fighters/Player.h"
#include "match/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Label.h"
#include "save/HandleDatabase.h"
#include "save/PrefsKeys.h"

namespace arena {
namespace K = PrefsKeys;

namespace {
// Held outside the component because its fields do not outlive the scene it belongs to.
std::optional<OfflineDuel::Request> pendingRequest;
std::optional<OfflineDuel::Kind> returnPage;
}  // namespace

void OfflineDuel::Begin(const Request& r) {
  pendingRequest = r;
  Scene::LoadScene(kSceneName);
}

// Only reads the request, so repeated calls agree until OnStart clears it. The stored character is
// clamped because it becomes a template index.
OfflineDuel::Request OfflineDuel::Pending() {
  if (pendingRequest) return *pendingRequest;
  Request r;
  r.idCharacter = std::clamp(Prefs::GetInt(K::CurrentCharacter), 0, HandleDatabase::kCharacterCount - 1);
  r.idEnemy = 1;
  return r;
}

std::optional<OfflineDuel::Kind> OfflineDuel::TakeReturnPage() {
  std::optional<Kind> page = returnPage;
  returnPage.reset();
  return page;
}

float OfflineDuel::SkillForLevel(int level) {
  // Level 5 gives 0.15 + 0.25 = 0.40; from level 17 on the result stays at 1.
  return std::clamp(0.15f + 0.05f * static_cast<float>(level), 0.0f, 1.0f);
}

float OfflineDuel::SkillForDifficulty(int levelAI) {
  const float skills[3] = {0.2f, 0.5f, 0.85f};
  return skills[std::clamp(levelAI, 0, 2)];
}

bool OfflineDuel::CanFightWith(int c) {
  // The range test comes first, so no key is built for an id without a character.
  if (c < 0 || c >= HandleDatabase::kCharacterCount) return false;
  return Prefs::GetString(K::CharacterIsOwned(c)) == K::kFlagSet || Prefs::GetInt(K::TimeIDTry(c)) != -1;
}

void OfflineDuel::ApplyResult(const Request& r, bool won) {
  if (!won || r.kind == Kind::Training) return;
  if (r.kind == Kind::Campaign) {
    Prefs::SetString(K::ChapterStageClear(r.chapter, r.stage), K::kFlagSet);
  } else {
    Prefs::SetString(K::CharacterRoundOfLeagueClear(r.idCharacter, r.round), K::kFlagSet);
    // Replaying an earlier round sets its flag but does not move the ladder: round 2 won while
    // CurrentRound is 4 leaves it at 4. The cap stops it at kLeagueCount.
    if (Prefs::GetInt(K::CurrentRound) == r.round)
      Prefs::SetInt(K::CurrentRound, std::min(r.round + 1, HandleDatabase::kLeagueCount));
  }
  // The fight's pay: money, and experience towards the character's next level.
  const int c = r.idCharacter;
  Prefs::SetInt(K::Money, Prefs::GetInt(K::Money) + HandleDatabase::ReturnGoldReceive(r.levelEnemy));
  int level = std::max(0, Prefs::GetInt(K::CharacterRecord(c, "Level")));
  // Surplus experience carries over, and one win can raise several levels. The post-increment in
  // the loop subtracts the need of the level being left, not of the one reached.
  int exp = std::max(0, Prefs::GetInt(K::CharacterRecord(c, "Exp"))) + HandleDatabase::ReturnExpReceive(r.levelEnemy);
  while (exp >= HandleDatabase::ReturnMaxExpByLevel(level)) exp -= HandleDatabase::ReturnMaxExpByLevel(level++);
  Prefs::SetInt(K::CharacterRecord(c, "Level"), level);
  Prefs::SetInt(K::CharacterRecord(c, "Exp"), exp);
}

Player* OfflineDuel::Spawn(const std::vector<std::string>& templates, int id, glm::vec3 at, glm::vec3 facing,
                           int side) {
  if (id < 0 || id >= static_cast<int>(templates.size())) return nullptr;
  // The two points must differ, as a zero vector cannot be normalized.
  const glm::vec3 dir = glm::normalize(facing - at);
  // Yaw about the vertical axis: with the default spawns the player looks along +z at angle 0, and
  // the bot along -z, turned by half a circle.
  const glm::quat rotation = glm::angleAxis(std::atan2(dir.x, dir.z), glm::vec3(0, 1, 0));
  Node* n = Scene::Instantiate(templates[static_cast<size_t>(id)], at, rotation);
  Player* p = n ? n->GetComponent<Player>() : nullptr;
  if (!p) return nullptr;
  p->idPlayer = side;
  p->positionSpawn = at;
  p->rotationSpawn = rotation;
  return p;
}

void OfflineDuel::OnStart() {
  request = Pending();
  // Cleared once taken, so a later load of the scene without Begin gets the default training duel.
  pendingRequest.reset();
  Player* me = Spawn(listPlayerGO, request.idCharacter, playerSpawn, botSpawn, 0);
  Player* enemy = Spawn(listBotGO, request.idEnemy, botSpawn, playerSpawn, 1);
  player = me;
  bot = enemy;
  if (GameManager* gm = GameManager::Instance; gm && me) gm->mainPlayer = me;
  if (!me || !enemy) Log::Warning("duel: a fighter template is missing; the duel cannot start");
  if (Node* banner = resultBanner.Get()) banner->SetActive(false);
}

void OfflineDuel::OnUpdate() {
  Player* me = player.Get();
  Player* enemy = bot.Get();
  // The brain takes its sharpness from the rating when it starts; the opponent's replaces it.
  if (!skillSet_ && enemy && enemy->IsStarted())
    if (AI* brain = enemy->GetComponent<AI>(); brain && brain->IsStarted()) {
      brain->skill = request.skill;
      skillSet_ = true;
    }
  if (decided) return;
  // A missing fighter counts as down, so a failed spawn ends the duel instead of leaving it
  // running.
  const bool enemyDown = !enemy || enemy->isDeath;
  const bool meDown = !me || me->isDeath;
  if (!enemyDown && !meDown) return;
  decided = true;
  // A win needs an opponent that existed and a player still standing. If both fall in the same
  // frame, it is a loss.
  won = enemyDown && !meDown && enemy != nullptr;
  ApplyResult(request, won);
  if (GameManager* gm = GameManager::Instance) {
    gm->isOfflineWin = won;
    gm->statusGame = GameManager::StatusGame::End;
  }
  if (Label* text = resultText.Get()) text->SetText(won ? "YOU WIN!" : "YOU LOSE");
  if (Node* banner = resultBanner.Get()) banner->SetActive(true);
  returnPage = request.kind;
  StartRoutine(ReturnToMenu());
}

void OfflineDuel::ButtonLeave() {
  // Once the result is in, ReturnToMenu is already on its way. Before that, raising decided stops
  // OnUpdate from recording anything while the scene changes.
  if (decided) return;
  decided = true;
  returnPage = request.kind;
  Scene::LoadScene("MainMenu");
}

Routine OfflineDuel::ReturnToMenu() {
  co_await WaitSeconds(kReturnDelay);
  Scene::LoadScene("MainMenu");
}

}  // namespace arena
