// Online benchmark: the master client of a full Battle Royale room, headless on the virtual
// clock, in the real "Gameplay" scene against the in-memory room server: the local player and
// six bots (brains, navigation agents, fighters, the match controller). Prints the simulation
// CPU time of the master's frames (median, mean and worst, ms).
//   online_bench [--frames N]
// The fighters are kept from dying by this benchmark (the game has no such switch), so the
// room stays full for the whole run.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <time.h>

#include "fighters/Player.h"
#include "match/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/prefs/Prefs.h"
#include "save/PrefsKeys.h"
#include "tests/support/GameClients.h"

using namespace arena;

namespace {

double ThreadMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1e6;
}

void KeepEveryoneStanding() {
  for (Player* p : FindAll<Player>()) {
    p->isImmortal = true;
    p->timeImmortal = 0;
  }
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 1200;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--frames") == 0) frames = std::max(1, std::atoi(argv[i + 1]));
  Log::SetQuiet(true);
  test::GameClients game;
  test::GameClient& master = game.Add("MASTER");
  master.MakeCurrent();
  Prefs::SetString(PrefsKeys::TypeGame, "Battle Royale Mode");
  Prefs::SetString(PrefsKeys::NamePlayer, "MASTER");
  Prefs::SetInt(PrefsKeys::Elo, 1300);
  master.LoadScene("Gameplay");
  auto status = [&] { return master.With([] { return GameManager::Instance->statusGame; }); };
  game.Until([&] { return status() == GameManager::StatusGame::SearchingForPlayer; }, 1200);
  master.With([] {
    GameManager::Instance->maxTimeWaitingForPlayer = 0;
    GameManager::Instance->extraTimeWaiting = 0;
    return 0;
  });
  if (!game.Until([&] { return status() == GameManager::StatusGame::Playing; }, 60 * 30)) {
    std::fprintf(stderr, "online_bench: the room did not fill\n");
    return 1;
  }
  const int fighters = master.With([] { return static_cast<int>(FindAll<Player>().size()); });
  int bots = master.With([] {
    int n = 0;
    for (Player* p : FindAll<Player>()) n += p->isAI;
    return n;
  });
  double pending = 0;
  std::vector<double> times;
  times.reserve(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) {
    master.With([] {
      KeepEveryoneStanding();
      return 0;
    });
    const double t0 = ThreadMs();
    master.Frame(game.FrameTime());
    times.push_back(ThreadMs() - t0);
    pending += game.FrameTime() * 1000.0;
    const auto ms = static_cast<uint32_t>(pending);
    game.Network().Advance(ms);
    pending -= ms;
  }
  std::sort(times.begin(), times.end());
  double mean = 0;
  for (double t : times) mean += t;
  mean /= static_cast<double>(times.size());
  std::printf("Battle Royale master, %d fighters (%d bots), %d frames: median %.3f ms, mean %.3f ms, worst %.3f ms\n",
              fighters, bots, frames, times[times.size() / 2], mean, times.back());
  return 0;
}
