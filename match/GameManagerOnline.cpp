// The online match: searching for opponents (or filling the room with bots), the READY!
// START! countdown, the rules of each mode while playing, kill notices, and the end
// decision that hands over to the end sequence. Every client runs this on its own copy of
// the controller; the master client alone creates bots, runs the Deathmatch clock and
// scores and counts out participant numbers, and tells the others by remote calls.
#include <algorithm>
#include <cmath>

#include "fighters/ExplosionEffect.h"
#include "fighters/FighterNetwork.h"
#include "fighters/FighterPlatform.h"
#include "fighters/Player.h"
#include "match/GameManager.h"
#include "match/OnlineMatchLink.h"
#include "platform/core/Node.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/net/NetworkService.h"
#include "platform/net/NetworkView.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Label.h"
#include "save/PrefsKeys.h"

namespace arena {

namespace {

using Mode = OnlineMode;

// Periods in seconds for timers that add up frame time. They restart from zero rather than carry
// the remainder, so a check comes at the first frame past its period.
constexpr float kRulePeriod = 0.5f;
constexpr float kSoloBotCheck = 1.0f;
constexpr float kFillCheck = 2.0f;
constexpr float kExplosionCheck = 1.0f;
constexpr float kBotPaceMin = 0.6f, kBotPaceMax = 1.2f;
constexpr int kSpawnSlots = 8;
constexpr size_t kMaxNoticeName = 32;

// Follows child indices downward: {1, 2} is the third child of the second child. A null at one
// step is carried to the end, so callers can pass the result straight to SetLabel or Show.
Node* ChildAt(Node* node, std::initializer_list<int> path) {
  for (int i : path) node = node ? node->GetChild(i) : nullptr;
  return node;
}

// Prefers a label on the node itself and falls back to one below it. A null node or a missing
// label is ignored.
void SetLabel(Node* node, const std::string& text) {
  if (!node) return;
  Label* label = node->GetComponent<Label>();
  if (!label) label = node->GetComponentInChildren<Label>(true);
  if (label && label->Text() != text) label->SetText(text);
}

void Show(Node* node, bool shown) {
  if (node && node->ActiveSelf() != shown) node->SetActive(shown);
}

// 7 gives "07" and 12 gives "12"; 100 and negative numbers are written unpadded.
std::string TwoDigits(int value) { return (value < 10 && value >= 0 ? "0" : "") + std::to_string(value); }

std::string BotName() { return "PLAYER#" + std::to_string(Random::Range(0, GameManager::kBotNameRange)); }

// Null means that the argument is missing or holds another type, so one null test in a receiver
// rejects both.
template <class T>
const T* ArgAt(const net::NetArgs& args, size_t i) {
  return i < args.size() ? std::get_if<T>(&args[i]) : nullptr;
}

// Sorts its own copy, most kills first. The stable sort leaves fighters with equal kills in the
// order they came in.
std::vector<Player*> ByKills(std::vector<Player*> all) {
  std::stable_sort(all.begin(), all.end(), [](Player* a, Player* b) { return a->countKilled > b->countKilled; });
  return all;
}

// An empty list gives -1, so that the next number, one higher, is 0.
int HighestIdPlayer(const std::vector<Player*>& all) {
  int highest = -1;
  for (Player* p : all) highest = std::max(highest, p->idPlayer);
  return highest;
}

// The number of a new bot: 1 + the highest idPlayer in the scene; in Solo the duel's other
// side, 1 unless a fighter holds it already (a joiner whose creator has left), then 0.
int NextBotNumber(bool solo) {
  const std::vector<Player*> all = FindAll<Player>();
  if (!solo) return 1 + HighestIdPlayer(all);
  for (Player* p : all)
    if (p->idPlayer == 1) return 0;
  return 1;
}

}  // namespace

// ---------------------------------------------------------------- small helpers

// Three dots a second, "" to " . . ."; kLongestDotsAt falls on the longest of them.
constexpr float kLongestDotsAt = 1.0f;

// The count runs through 0 to 3 and wraps: 0.5 s gives 1.5 and one dot, 1.0 s gives three, 1.4 s
// gives 4.2, which wraps to 0.2 and none.
std::string GameManager::ConnectingDots(float secondsSinceLoad) {
  const int n = static_cast<int>(std::fmod(3.0f * std::max(0.0f, secondsSinceLoad), 4.0f));
  std::string dots;
  for (int i = 0; i < n; ++i) dots += " .";
  return dots;
}

std::string GameManager::GetConnectingDots() const { return ConnectingDots(Time::TimeSinceLevelLoad()); }

namespace {
// The room size comes from this client's preferences, not from the room link.
int SizeRoom() { return Prefs::GetInt(PrefsKeys::SizeRoom); }
// Without a room link (a controller on its own) this client is its own master.
bool GameManagerIsMaster(const GameManager& gm) { return !gm.onlineLink || gm.onlineLink->IsMasterClient(); }
}  // namespace

// ---------------------------------------------------------------- remote calls

namespace {
// Sends through the controller's view; without one (a controller outside any room, tests of
// one client) calls meant for this client run here at once.
bool SendsThroughView(GameManager& gm, const char* method, net::CallTarget target, net::NetArgs args) {
  // False tells the caller to run the method itself; true means that the view has taken the call
  // over. The method name, argument order and argument types must match what BindMatchCalls
  // registers, or the receiver drops the call.
  NetworkView* view = gm.networkView.Get();
  if (!view || !view->Service() || !view->Service()->Client().InRoom()) return false;
  view->Call(method, target, std::move(args));
  return true;
}
}  // namespace

void GameManager::SyncTime_RPC(float value) {
  if (!SendsThroughView(*this, "SyncTime", net::CallTarget::All, {value})) SyncTime(value);
}

void GameManager::SyncScoreTeam_RPC(int idTeam, int value) {
  if (!SendsThroughView(*this, "SyncScoreTeam", net::CallTarget::All, {idTeam, value})) SyncScoreTeam(idTeam, value);
}

// Takes over an absolute score, so receiving the same value twice changes nothing. Team numbers
// other than 0 and 1 are ignored.
void GameManager::SyncScoreTeam(int idTeam, int value) {
  if (idTeam == 0) scoreTeam1 = value;
  if (idTeam == 1) scoreTeam2 = value;
}

// A point travels in two steps: this asks the master client to add it through SetScoreTeam, then
// the master's PlayDeathmatch notices the changed score and sends the new total with
// SyncScoreTeam.
void GameManager::SetScoreTeam_RPC_MasterClient(int idTeam) {
  if (!SendsThroughView(*this, "SetScoreTeam", net::CallTarget::MasterClient, {idTeam})) SetScoreTeam(idTeam);
}

// Adds a point rather than setting a total, so it must run once per point and on the master's
// copy.
void GameManager::SetScoreTeam(int idTeam) {
  if (idTeam == 0) scoreTeam1 += 1;
  if (idTeam == 1) scoreTeam2 += 1;
}

void GameManager::CreateDeathNotification_RPC(int idPlayer, const std::string& namePlayer, int killerViewId) {
  if (!SendsThroughView(*this, "CreateDeathNotification", net::CallTarget::All, {idPlayer, namePlayer, killerViewId}))
    CreateDeathNotification(idPlayer, namePlayer, killerViewId);
}

// Registers the receiving ends of the calls above. Each handler checks the number and types of its
// arguments before it touches the controller, and gives up if the controller is gone.
void GameManager::BindMatchCalls() {
  NetworkView* view = networkView.Get();
  if (!view) return;
  Ref<GameManager> self(this);
  // Clock and scores come from the master client only.
  auto fromMaster = [](GameManager& gm, const net::NetCallInfo& call) {
    NetworkView* v = gm.networkView.Get();
    return !v || !v->Service() || call.sender == v->Service()->Client().MasterActor();
  };
  view->RegisterCall("SyncTime", [self, fromMaster](const net::NetCallInfo& call) {
    GameManager* gm = self.Get();
    const float* value = ArgAt<float>(call.args, 0);
    // The finite test has to come before the clamp, because a NaN passes through std::clamp
    // unchanged.
    if (!gm || !value || call.args.size() != 1 || !std::isfinite(*value) || !fromMaster(*gm, call)) return;
    // The extra second leaves room for a clock that has just passed maxTime, so the end test in
    // PlayDeathmatch can still come true on the receiving clients.
    gm->SyncTime(std::clamp(*value, 0.0f, gm->maxTime + 1.0f));
  });
  view->RegisterCall("SyncScoreTeam", [self, fromMaster](const net::NetCallInfo& call) {
    GameManager* gm = self.Get();
    const int32_t* team = ArgAt<int32_t>(call.args, 0);
    const int32_t* value = ArgAt<int32_t>(call.args, 1);
    if (!gm || !team || !value || call.args.size() != 2 || *value < 0 || !fromMaster(*gm, call)) return;
    gm->SyncScoreTeam(*team, *value);
  });
  view->RegisterCall("SetScoreTeam", [self](const net::NetCallInfo& call) {
    GameManager* gm = self.Get();
    const int32_t* team = ArgAt<int32_t>(call.args, 0);
    // The test is on this client's own role: a point that reaches a client which is not the master
    // is not counted.
    if (!gm || !team || call.args.size() != 1 || !GameManagerIsMaster(*gm)) return;
    gm->SetScoreTeam(*team);
  });
  view->RegisterCall("CreateDeathNotification", [self](const net::NetCallInfo& call) {
    GameManager* gm = self.Get();
    const int32_t* id = ArgAt<int32_t>(call.args, 0);
    const std::string* name = ArgAt<std::string>(call.args, 1);
    const int32_t* killer = ArgAt<int32_t>(call.args, 2);
    if (!gm || !id || !name || !killer || call.args.size() != 3) return;
    // Long names are cut to kMaxNoticeName bytes for the notice; shorter ones pass whole.
    gm->CreateDeathNotification(*id, name->substr(0, kMaxNoticeName), *killer);
  });
}

// ---------------------------------------------------------------- per frame

void GameManager::UpdateOnline() {
  // One state is handled per frame. A handler that changes statusGame hands over to the next state
  // on the following call.
  switch (statusGame) {
    case StatusGame::SearchingForPlayer: UpdateSearching(); break;
    case StatusGame::Start: UpdateStart(); break;
    case StatusGame::Playing: UpdatePlaying(); break;
    case StatusGame::End: isEndGame = true; break;
    case StatusGame::Nothing: break;
  }
}

void GameManager::SetStatusText(const std::string& text, const std::string& longestForm) {
  Label* label = statusNetworkText.Get();
  if (!label) return;
  if (label->Text() != text) {
    // The banner is sized for a word ("READY!"): a longer line ("SEARCHING FOR PLAYER [1/7]")
    // is set smaller so that it stays on the banner's panel. The size comes from the line's
    // longest form, so that it holds still while the waiting dots come and go.
    if (statusFontSize <= 0) statusFontSize = label->FontSize();
    // The original size must be back before measuring, otherwise a line that was shrunk earlier
    // would be measured at its reduced size.
    label->SetFontSize(statusFontSize);
    label->SetText(longestForm.size() > text.size() ? longestForm : text);
    const float room = label->Rect().width - 40.0f, wide = label->PreferredSize().x;
    label->SetText(text);
    if (wide > room && room > 0) label->SetFontSize(statusFontSize * room / wide);
  }
  // Outside the text comparison on purpose: a banner that was hidden comes back even when its text
  // has not changed.
  Show(label->GetNode()->Parent(), true);
}

void GameManager::HideStatusBanner() {
  if (Label* label = statusNetworkText.Get()) Show(label->GetNode()->Parent(), false);
}

void GameManager::ShowWaitingBox(bool shown) {
  if (Label* label = timeSearchingText.Get()) Show(label->GetNode()->Parent(), shown);
}

// IO and Deathmatch pass straight on to Start with bots allowed. Solo and Battle Royale stay here
// until the counted participants fill the room, and bots help once the waiting time is over.
void GameManager::UpdateSearching() {
  // UpdateStart does nothing until this is set, so a controller that begins in the Start state
  // waits there.
  hasSearched = true;
  const Mode mode = onlineMode;
  if (mode == Mode::IO || mode == Mode::Deathmatch) {
    isCreateBot = true;
    statusGame = StatusGame::Start;
    return;
  }
  if (mode != Mode::Solo && mode != Mode::BattleRoyale) return;
  const float dt = Time::DeltaTime();
  ShowWaitingBox(true);
  timeSearching += dt;
  if (Label* label = timeSearchingText.Get()) {
    const std::string text = FormatClock(timeSearching);
    if (label->Text() != text) label->SetText(text);
  }
  const int counted = onlineLink ? onlineLink->CountPlayer() : 0;
  const std::string line = "SEARCHING FOR PLAYER [" + std::to_string(counted) + "/" + std::to_string(SizeRoom()) + "]";
  SetStatusText(line + GetConnectingDots(), line + ConnectingDots(kLongestDotsAt));
  if (mode == Mode::BattleRoyale) {
    timeHandleSearching += dt;
    if (timeHandleSearching > kRulePeriod) {
      UpdateBattleRoyaleAndIOUI();
      timeHandleSearching = 0;
    }
  }
  // This stays true on later frames, so the open test keeps the room from being closed again and
  // again. Closing it leaves the remaining places to the bots.
  if (timeSearching > maxTimeWaitingForPlayer + static_cast<float>(extraTimeWaiting)) {
    if (onlineLink && onlineLink->RoomIsOpen()) onlineLink->SetRoomOpen(false);
    isCreateBot = true;
  }
  if (isCreateBot) {
    // Set on each client that reaches this point, while creating the bot is left to the master.
    // PlaySolo uses the flag to choose between watching for a departed opponent and replacing a
    // bot.
    if (mode == Mode::Solo) isSoloWithAI = true;
    if (GameManagerIsMaster(*this)) PaceBotWhileSearching(mode == Mode::BattleRoyale, mode == Mode::Solo, dt);
  }
  // Tested apart from the waiting time, so a room that fills early starts at once.
  if (counted >= SizeRoom()) statusGame = StatusGame::Start;
}

// Draws a random pause once per bot and waits it out. With 0.9 drawn, the bot comes on the first
// frame where timeCreateBot exceeds 0.9, then a new pause is requested.
void GameManager::PaceBotWhileSearching(bool battleRoyale, bool solo, float dt) {
  timeCreateBot += dt;
  if (onceTimeCreateBot) {
    maxTimeCreateBot = Random::Range(kBotPaceMin, kBotPaceMax);
    onceTimeCreateBot = false;
  }
  if (timeCreateBot <= maxTimeCreateBot) return;
  CreateBotWhileSearching(battleRoyale, solo);
  onceTimeCreateBot = true;
  timeCreateBot = 0;
}

// Can return without a bot when the link, a character or a free slot is missing. The pause starts
// over in the caller either way, which makes this a retry at the same pace.
void GameManager::CreateBotWhileSearching(bool battleRoyale, bool solo) {
  if (!onlineLink) return;
  const int characters = onlineLink->BotCharacterCount();
  if (characters <= 0) return;
  const int character = Random::Range(0, characters);
  // Kept so that PlaySolo can bring a replacement bot back as the same character.
  if (solo) idCharacterAISoloMode = character;
  const std::string name = BotName();
  const int number = NextBotNumber(solo);
  // -1 stands for no reserved slot and is what modes other than Battle Royale pass on.
  int slot = -1;
  if (battleRoyale) {
    // Eight slots for at most seven participants leave one free; a bounded search keeps a
    // room of stale records from spinning forever.
    for (int tries = 0; tries < 1000; ++tries) {
      const int s = Random::Range(0, kSpawnSlots);
      if (!onlineLink->SpawnSlotHeld(s)) {
        slot = s;
        break;
      }
    }
    if (slot < 0) return;
  }
  // The record and the fighter get the same number, name and slot, so the two describe one
  // participant.
  onlineLink->CreateBotRecord(number, name, slot);
  onlineLink->SpawnAI(number, character, name, slot);
}

void GameManager::UpdateStart() {
  if (!hasSearched) return;  // the room is not joined yet
  const Mode mode = onlineMode;
  ShowWaitingBox(false);
  if (mode == Mode::Deathmatch || mode == Mode::IO) {
    statusGame = StatusGame::Playing;
    HideStatusBanner();
    return;
  }
  // READY! stands for the first second and START! for the next. Nothing is written between 2 and 3
  // seconds, so START! stays up until play begins after the third.
  timeStart += Time::DeltaTime();
  if (timeStart < 1)
    SetStatusText("READY!");
  else if (timeStart < 2)
    SetStatusText("START!");
  if (timeStart > 3) {
    statusGame = StatusGame::Playing;
    HideStatusBanner();
    // PlaySolo looks for the winner in listPlayer and does not refresh it while two people are in
    // the room, so the list has to be filled before the first check.
    if (mode == Mode::Solo) RefreshListPlayer(false);
  }
}

// Rebuilds the list from the fighters in the scene. The entries are references that can become
// empty before the next refresh, so readers test them first.
void GameManager::RefreshListPlayer(bool byKills) {
  std::vector<Player*> all = FindAll<Player>();
  if (byKills) all = ByKills(all);
  listPlayer.assign(all.begin(), all.end());
}

void GameManager::UpdatePlaying() {
  const float dt = Time::DeltaTime();
  timeCheck += dt;
  if (timeCheck > kExplosionCheck) {
    CleanUpExplosions();
    timeCheck = 0;
  }
  switch (onlineMode) {
    case Mode::Solo: PlaySolo(dt); break;
    case Mode::Deathmatch: PlayDeathmatch(dt); break;
    case Mode::BattleRoyale: PlayBattleRoyale(dt); break;
    case Mode::IO: PlayIO(dt); break;
    case Mode::None: break;
  }
}

// Removes explosions whose player is gone. The second pass tests the player again instead of
// relying on the reference being empty right after Destroy.
void GameManager::CleanUpExplosions() {
  for (const Ref<ExplosionEffect>& ref : listExplosionEffect) {
    ExplosionEffect* e = ref.Get();
    if (e && !e->player) Destroy(e->GetNode());
  }
  std::erase_if(listExplosionEffect, [](const Ref<ExplosionEffect>& ref) {
    const ExplosionEffect* e = ref.Get();
    return !e || !e->player;
  });
}

// ---------------------------------------------------------------- Solo

void GameManager::PlaySolo(float dt) {
  // The timers in these modes decide how often a rule is looked at, so a win can be noticed up to
  // about half a second after the deciding kill.
  timeHandle1 += dt;
  if (timeHandle1 > kRulePeriod) {
    for (const Ref<Player>& p : listPlayer)
      if (p && p->countKilled >= kSoloKillsToWin) statusGame = StatusGame::End;
    timeHandle1 = 0;
  }
  if (!isSoloWithAI) {
    timeHandle2 += dt;
    if (timeHandle2 > kRulePeriod) {
      // Both tests are needed: the room must be down to one person and the scene down to one
      // fighter before the match is given to the one who stayed.
      if (onlineLink && onlineLink->RoomPlayerCount() == 1) {
        RefreshListPlayer(false);
        if (listPlayer.size() == 1) {
          statusGame = StatusGame::End;
          isForceToWin = true;  // the opponent left
        }
      }
      timeHandle2 = 0;
    }
    // Against a human opponent there is no bot to replace, so the rest is skipped.
    return;
  }
  if (!isCreateBot || !GameManagerIsMaster(*this)) return;
  timeHandle3 += dt;
  if (timeHandle3 > kSoloBotCheck) {
    RefreshListPlayer(false);
    // The bot counts as gone when the main player is the sole fighter left. An empty scene asks
    // for a bot as well.
    const bool alone = listPlayer.size() == 1 && listPlayer[0].Get() == mainPlayer.Get();
    if (alone || listPlayer.empty()) onceTimeCreateBot2 = true;
    timeHandle3 = 0;
  }
  // The request stays set until a link exists, and clearing it afterwards keeps this to one bot
  // per request.
  if (onceTimeCreateBot2 && onlineLink) {
    const std::string name = BotName();
    const int number = NextBotNumber(true);
    onlineLink->CreateBotRecord(number, name, -1);
    onlineLink->HandleDelaySpawnAI(number, idCharacterAISoloMode, name, -1);
    onceTimeCreateBot2 = false;
  }
}

// ---------------------------------------------------------------- Deathmatch

void GameManager::PlayDeathmatch(float dt) {
  const bool master = GameManagerIsMaster(*this);
  timeHandle1 += dt;
  if (timeHandle1 > kRulePeriod) {
    RefreshListPlayer(false);
    // A full room is closed here, and this mode does not open it again.
    if (onlineLink && static_cast<int>(listPlayer.size()) >= SizeRoom() && onlineLink->RoomIsOpen())
      onlineLink->SetRoomOpen(false);
    int team[2] = {0, 0};
    // In Deathmatch idPlayer is the side, not a personal number: 0 is the first team and other
    // values count for the second.
    for (const Ref<Player>& p : listPlayer)
      if (p) ++team[p->idPlayer == 0 ? 0 : 1];
    for (int t = 0; t < 2; ++t) {
      // The team panels are children 1 and 2 of the main interface. With two fighters on a side,
      // its markers 0 and 1 are shown and the others hidden.
      Node* markers = ChildAt(mainUI.Get(), {t + 1, 1});
      for (int i = 0; i < maxPlayerInTeamDeathmatch; ++i) Show(ChildAt(markers, {i, 0}), i < team[t]);
    }
    timeHandle1 = 0;
  }
  if (master) {
    timePlaying += dt;
    const int whole = static_cast<int>(timePlaying);
    // The temp values hold what was last drawn and are brought up to date by
    // DrawDeathmatchInterface below, so these comparisons must run before it. When the clock goes
    // from 59.98 to 60.01, 60 differs from 59 and is sent; at 60.03 nothing is.
    if (whole != static_cast<int>(tempTime)) SyncTime_RPC(timePlaying);
    if (scoreTeam1 != tempScoreTeam1) SyncScoreTeam_RPC(0, scoreTeam1);
    if (scoreTeam2 != tempScoreTeam2) SyncScoreTeam_RPC(1, scoreTeam2);
  }
  if (master && isCreateBot) {
    timeHandle3 += dt;
    if (timeHandle3 > kFillCheck) {
      RefreshListPlayer(true);
      countAlive = static_cast<int>(
          std::count_if(listPlayer.begin(), listPlayer.end(), [](const Ref<Player>& p) { return p && !p->isDeath; }));
      // Integer half of the room: with a size of 4 a bot is requested when fewer than 2 fighters
      // are alive.
      if (countAlive < SizeRoom() / 2) onceTimeCreateBot2 = true;
      timeHandle3 = 0;
    }
    if (onceTimeCreateBot2) {
      CreateDeathmatchBot();
      onceTimeCreateBot2 = false;
    }
  }
  DrawDeathmatchInterface();
  // Each client decides the end from its own copy of the scores and clock, which the master's
  // calls keep in step.
  if (scoreTeam1 >= kDeathmatchScoreToWin || scoreTeam2 >= kDeathmatchScoreToWin || timePlaying >= maxTime)
    statusGame = StatusGame::End;
}

// Brings the second team up to two fighters first, then the first team. Counts of 2 and 1 give
// side 1, counts of 1 and 2 give side 0, and 2 and 2 create nothing. It counts listPlayer, which
// the caller refreshed in the same check that made the request.
void GameManager::CreateDeathmatchBot() {
  if (!onlineLink) return;
  int team[2] = {0, 0};
  for (const Ref<Player>& p : listPlayer)
    if (p) ++team[p->idPlayer == 0 ? 0 : 1];
  int side = -1;
  if (team[1] < 2)
    side = 1;
  else if (team[0] < 2)
    side = 0;
  if (side < 0) return;
  const int characters = onlineLink->BotCharacterCount();
  if (characters <= 0) return;
  const std::string name = BotName();
  // The bot's number is its side, as for other Deathmatch fighters, so several participants share
  // a number.
  onlineLink->CreateBotRecord(side, name, -1);
  onlineLink->HandleDelaySpawnAI(side, Random::Range(0, characters), name, -1);
}

// Every client draws what changed: the score labels and the clock of whole seconds.
void GameManager::DrawDeathmatchInterface() {
  Node* ui = mainUI.Get();
  // The temp scores and tempTime remember what is on screen, which saves rewriting labels. The
  // master also uses them to detect what it has yet to send.
  if (scoreTeam1 != tempScoreTeam1) {
    SetLabel(ChildAt(ui, {1, 2}), TwoDigits(scoreTeam1));
    tempScoreTeam1 = scoreTeam1;
  }
  if (scoreTeam2 != tempScoreTeam2) {
    SetLabel(ChildAt(ui, {2, 2}), TwoDigits(scoreTeam2));
    tempScoreTeam2 = scoreTeam2;
  }
  const int whole = static_cast<int>(timePlaying);
  if (whole != static_cast<int>(tempTime)) {
    // The clock counts down in whole seconds: with maxTime 180 and 61 seconds played it shows 119,
    // as "01:59". Past the limit it stays at zero.
    timeCountdown = std::max(0, static_cast<int>(maxTime) - whole);
    SetLabel(ChildAt(ui, {0, 1}), FormatClock(static_cast<float>(timeCountdown)));
    tempTime = static_cast<float>(whole);
  }
}

// ---------------------------------------------------------------- Battle Royale and IO

void GameManager::PlayBattleRoyale(float dt) {
  timeHandle1 += dt;
  if (timeHandle1 > kRulePeriod) {
    RefreshListPlayer(false);
    if (onlineLink && static_cast<int>(listPlayer.size()) >= SizeRoom() && onlineLink->RoomIsOpen())
      onlineLink->SetRoomOpen(false);
    UpdateBattleRoyaleAndIOUI();
    const int alive = static_cast<int>(
        std::count_if(listPlayer.begin(), listPlayer.end(), [](const Ref<Player>& p) { return p && !p->isDeath; }));
    Player* me = mainPlayer.Get();
    // The last living fighter wins, provided it is this client's own. Other clients reach End
    // through the death test below.
    if (alive == 1 && me && !me->isDeath) {
      statusGame = StatusGame::End;
      position = 1;
    }
    // Until the fighter has been seen once, a missing one means that it is yet to be created.
    // After that, a missing fighter counts as a death.
    if (me) hadMainPlayer = true;
    if ((me && me->isDeath) || (!me && hadMainPlayer)) statusGame = StatusGame::End;
    timeHandle1 = 0;
  }
  timeHandle2 += dt;
  if (timeHandle2 > kRulePeriod) {
    // Everyone else has left and no other fighter remains in the scene, which makes this client
    // the winner without a last kill.
    if (onlineLink && onlineLink->RoomPlayerCount() == 1 && FindAll<Player>().size() == 1) {
      statusGame = StatusGame::End;
      isForceToWin = true;
      position = 1;
    }
    timeHandle2 = 0;
  }
  timePlaying += dt;
  // In this mode timePlaying measures the time since the last zoom step, not the whole match,
  // hence the reset. The zoom grows by one per period up to kMaxZoom.
  if (timePlaying >= kZoomPeriod) {
    ApplyMapZoom(std::min(countZoom + 1, kMaxZoom));
    timePlaying = 0;
  }
}

void GameManager::PlayIO(float dt) {
  timeHandle1 += dt;
  if (timeHandle1 > kRulePeriod) {
    RefreshListPlayer(false);
    if (onlineLink) {
      // Unlike the other modes, IO opens the room again when the number of fighters drops below
      // its size. The comparison avoids setting a state the room already has.
      const bool open = static_cast<int>(listPlayer.size()) < SizeRoom();
      if (onlineLink->RoomIsOpen() != open) onlineLink->SetRoomOpen(open);
    }
    UpdateBattleRoyaleAndIOUI();
    // The fighter is created a moment after the room is joined: no fighter yet is no death.
    Player* me = mainPlayer.Get();
    if (me) hadMainPlayer = true;
    if ((me && me->isDeath) || (!me && hadMainPlayer)) statusGame = StatusGame::End;
    timeHandle1 = 0;
  }
  if (isCreateBot && GameManagerIsMaster(*this)) {
    timeHandle3 += dt;
    if (timeHandle3 > kFillCheck) {
      // countAlive comes from the last UpdateBattleRoyaleAndIOUI, which leaves it unchanged while
      // this client has no fighter.
      if (countAlive < SizeRoom() / 2) onceTimeCreateBot2 = true;
      timeHandle3 = 0;
    }
    // With no link or no characters the request stays pending and is tried again on the next
    // frame.
    if (onceTimeCreateBot2 && onlineLink && onlineLink->BotCharacterCount() > 0) {
      const std::string name = BotName();
      highestIDPlayer += 1;  // the master's counter; not broadcast
      onlineLink->CreateBotRecord(highestIDPlayer, name, -1);
      onlineLink->HandleDelaySpawnAI(highestIDPlayer, Random::Range(0, onlineLink->BotCharacterCount()), name, -1);
      onceTimeCreateBot2 = false;
    }
  }
  // Here the zoom follows the player's own kills instead of time. Remembering the last count
  // applies it once per change, and a count that falls lowers the zoom too.
  if (Player* me = mainPlayer.Get(); me && me->countKilled != tempCountKill) {
    ApplyMapZoom(std::min(me->countKilled, kMaxZoom));
    tempCountKill = me->countKilled;
  }
}

void GameManager::ApplyMapZoom(int zoom) {
  countZoom = zoom;
  if (Player* me = mainPlayer.Get()) {
    // A higher zoom shows a smaller area: a base size of 40 at zoom 2 gives 40 - 10 = 30, labelled
    // "X3" because the label counts from 1.
    const float size = static_cast<float>(me->orthographicSizeMiniMap - 5 * countZoom);
    FighterPlatform::SetOrthographicSize(me->GetNode()->FindChild("Camera"), size);
  }
  SetLabel(ChildAt(mainUI.Get(), {5, 1}), "X" + std::to_string(countZoom + 1));
}

// Does nothing without this client's fighter. Besides drawing the labels it sorts listPlayer by
// kills and sets countAlive, which PlayIO uses to decide on new bots.
void GameManager::UpdateBattleRoyaleAndIOUI() {
  Player* me = mainPlayer.Get();
  if (!me) return;
  const std::vector<Player*> ranked = ByKills(FindAll<Player>());
  listPlayer.assign(ranked.begin(), ranked.end());
  const auto at = std::find(ranked.begin(), ranked.end(), me);
  // The place is the index in the ranking plus one: two fighters ahead give r = 2 and third place.
  // A fighter missing from the ranking is shown as first.
  const int r = at == ranked.end() ? 0 : static_cast<int>(at - ranked.begin());
  countAlive = static_cast<int>(std::count_if(ranked.begin(), ranked.end(), [](Player* p) { return !p->isDeath; }));
  Node* ui = mainUI.Get();
  SetLabel(ChildAt(ui, {0, 1}), std::to_string(countAlive));
  SetLabel(ChildAt(ui, {1, 1}), std::to_string(me->countKilled));
  SetLabel(ChildAt(ui, {2, 1}), PlaceText(r + 1));
}

// ---------------------------------------------------------------- kill notices

void GameManager::CreateDeathNotification(int idPlayer, const std::string& namePlayer, int viewIdPlayerKilled) {
  // Draws the notice on this client alone; CreateDeathNotification_RPC is the way to reach the
  // others. Without a list or a template the notice is skipped.
  Node* list = listNotification.Get();
  if (!list || notificationUI.empty()) return;
  Node* notice = Scene::InstantiateUnder(notificationUI, list, true);
  if (!notice) return;
  // The parts of the notice are found by child index, so reordering the template's children means
  // changing the numbers here.
  SetLabel(notice->GetChild(3), namePlayer);
  const Player* me = mainPlayer.Get();
  // This mark is for the player's own kills. A view id of 0 is ruled out so that a killer id of 0
  // cannot match a fighter without an id.
  Show(notice->GetChild(5), me && me->ViewId() != 0 && viewIdPlayerKilled == me->ViewId());
  const Mode mode = onlineMode;
  const bool sides = mode == Mode::Solo || mode == Mode::Deathmatch;
  Show(notice->GetChild(0), sides && idPlayer == 0);
  Show(notice->GetChild(1), sides && idPlayer != 0);
  Show(notice->GetChild(2), !sides);
  // A small tag marks a bot: the fallen fighter of that side and name is still in the scene.
  bool bot = false;
  // Number and name are compared together, since in Deathmatch the number is just the side and is
  // shared.
  for (Player* p : FindAll<Player>())
    if (p->isAI && p->idPlayer == idPlayer && p->namePlayer == namePlayer) bot = true;
  Show(notice->GetChild(6), bot);
  Destroy(notice, kNoticeSeconds);
}

// ---------------------------------------------------------------- leaving

void GameManager::Disconnect() {
  if (onlineLink) onlineLink->Disconnect();
}

// Leaving a match under way counts once: the worst outcome of the mode (Solo or Deathmatch
// lost, last place in Battle Royale, no kill in IO) before its end is decided, the decided
// result (rating and money at once) after it. Leaving while still searching costs nothing.
void GameManager::CountLeavingAsLoss() {
  // leftMatch and onceTimeEndGame make a second call do nothing, and a match whose end sequence
  // has already used up onceTimeEndGame is left alone.
  if (statusNetwork != StatusNetwork::Online || leftMatch || !onceTimeEndGame) return;
  if (statusGame == StatusGame::SearchingForPlayer || statusGame == StatusGame::Nothing) return;
  // Start without a search behind it means that the room was not joined yet, so there is no match
  // to lose.
  if (statusGame == StatusGame::Start && !hasSearched) return;
  leftMatch = true;
  onceTimeEndGame = false;  // no result card and no second payout after this
  // The outcome is already settled, so the ordinary result applies and the return skips the
  // penalty below.
  if (statusGame == StatusGame::End) {
    FillOnlineResultCard();
    Prefs::SetInt(PrefsKeys::Money, Prefs::GetInt(PrefsKeys::Money) + goldReceive);
    return;
  }
  int change = 0;
  switch (onlineMode) {
    case Mode::Solo: change = -3; break;
    case Mode::Deathmatch: change = -7; break;
    // The loss grows with the room: 7 participants give 36 - 49 = -13. A stored size of 0 counts
    // as 1.
    case Mode::BattleRoyale: change = 36 - 7 * std::max(1, SizeRoom()); break;
    case Mode::IO: change = -4; break;
    case Mode::None: return;
  }
  Prefs::SetInt(PrefsKeys::Elo, Prefs::GetInt(PrefsKeys::Elo) + change);
}

}  // namespace arena
