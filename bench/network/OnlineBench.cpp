// Online figures, printed: how far a remote copy is from its owner's true path at run speed
// under latency and state loss; the bytes one fighter puts on the wire per second; the game
// simulation time per frame on a master client running a room of 8 fighters.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "fighters/Player.h"
#include "match/GameManager.h"
#include "network/InformationPlayer.h"
#include "network/NetworkManager.h"
#include "platform/prefs/Prefs.h"
#include "save/PrefsKeys.h"
#include "save/SaveData.h"
#include "tests/network/FollowRun.h"
#include "tests/support/GameClients.h"

using namespace arena;
using namespace arena::test;

namespace {

// RunFollow is called once for each of the nine latency and loss pairs. Its last argument stays at
// 7, so the rows differ only in the two network conditions.
void CopyError() {
  std::printf("Remote copy of a fighter running at full speed (12 s of straight runs and quarter turns)\n");
  std::printf("%-9s %-6s | %-22s | %-22s | %s\n", "latency", "loss", "to owner now (mean/p95)",
              "to owner's path (mean/p95)", "bytes/s");
  for (uint32_t latency : {0u, 50u, 150u})
    for (double loss : {0.0, 0.02, 0.05}) {
      const FollowResult r = RunFollow(latency, loss, 7);
      // Loss is held as a fraction and scaled for the percent column, so 0.02 prints as 2 %.
      std::printf(
          "%4u ms   %4.0f %% | %6.2f m / %6.2f m    | %6.3f m / %6.3f m     | state %.0f, calls %.0f (run %.1f m/s, at "
          "rest %.3f m)\n",
          latency, loss * 100, r.meanError, r.p95Error, r.meanPathError, r.p95PathError, r.stateBytesPerSecond,
          r.callBytesPerSecond, r.runSpeed, r.finalError);
    }
}

void MasterFrameTime() {
  GameClients game;
  GameClient& c = game.Add("Host");
  // The seeding and preference writes below run outside c.With, so the client has to be current
  // first. Mode and name are set before the scene loads.
  c.MakeCurrent();
  SaveData::SeedMainMenu();
  Prefs::SetString(PrefsKeys::TypeGame, "IO Mode");
  Prefs::SetString(PrefsKeys::NamePlayer, "Host");
  c.LoadScene("Gameplay");
  game.Step(120);
  c.With([] {
    NetworkManager* nm = NetworkManager::Instance;
    // Seven bots join the host's own fighter to make the room of eight. As i stays below 7, i % 12
    // is i itself, so each bot gets a different value.
    for (int i = 0; i < 7; ++i) {
      nm->CreateInformationPlayer(i, "PLAYER#" + std::to_string(i));
      nm->SpawnAI(i, i % 12, "PLAYER#" + std::to_string(i), -1);
    }
    // Setting the state directly starts the match without waiting for the room to fill.
    GameManager::Instance->statusGame = GameManager::StatusGame::Playing;
  });
  // These steps keep the frames just after the spawn out of the samples.
  game.Step(60);
  const size_t fighters = c.With([] { return FindAll<Player>().size(); });
  std::vector<double> us;
  for (int f = 0; f < 1200; ++f) {
    // Only c.Frame lies between the two clock readings; advancing the network comes after the
    // sample is stored.
    const auto t0 = std::chrono::steady_clock::now();
    c.Frame(game.FrameTime());
    us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    game.Network().Advance(16);
  }
  // The median and p95 are read by position, so the samples must be sorted: of 1200, they are
  // indices 600 and 1140.
  std::sort(us.begin(), us.end());
  double sum = 0;
  for (double u : us) sum += u;
  std::printf(
      "Master client, %zu fighters (7 bots), headless frame of 1/60 s: mean %.3f ms, median %.3f ms, p95 %.3f ms\n",
      fighters, sum / us.size() / 1000.0, us[us.size() / 2] / 1000.0, us[us.size() * 95 / 100] / 1000.0);
}

}  // namespace

int main() {
  CopyError();
  MasterFrameTime();
  return 0;
}
