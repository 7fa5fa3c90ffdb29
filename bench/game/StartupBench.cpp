// Start-up benchmark: wall time from starting the arena process to its first frame of the
// main menu on screen (process start, services, content, scene build, the first frame drawn
// and shown; the game says so on standard output with --report-start), and to the end of
// the process (a second frame and a clean exit), headless and in an offscreen window.
// Prints the median and best of N runs of each case, and for the windowed cases when each
// start-up phase ended (the game's "start-mark" lines), as the median time since the spawn.
//
// Cases: headless; an offscreen window for a returning player (a store from an earlier
// session: named, the graphics quality measured and saved) at the lowest and the highest
// quality level; and an offscreen window on a first launch (an empty store each time: the
// store is seeded and the quality measurement starts at the highest level).
//   startup_bench PATH_TO_ARENA [RUNS]
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Times {
  double firstFrame = 0;  // ms from the spawn to the "first frame shown" line
  double exit = 0;        // ms from the spawn to the end of the process
  std::vector<std::pair<std::string, double>> phases;  // ms from the spawn to the end of each phase
};

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

int Spawn(const std::vector<std::string>& args, int* outFd, pid_t* pid) {
  std::vector<std::string> copy = args;
  std::vector<char*> argv;
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("SDL_", 0) != 0) env.emplace_back(*e);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  int out[2];
  if (pipe(out) != 0) {
    std::perror("startup_bench: pipe");
    std::exit(1);
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  const int spawned = posix_spawn(pid, args[0].c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned != 0) {
    std::fprintf(stderr, "startup_bench: cannot start %s: %s\n", args[0].c_str(), std::strerror(spawned));
    std::exit(1);
  }
  *outFd = out[0];
  return 0;
}

int Wait(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

Times RunOnce(const std::string& arena, bool windowed, const std::string& dataDir) {
  std::vector<std::string> args = {arena,     "--scene",    "MainMenu", "--frames",      "2",
                                   "--quiet", "--data-dir", dataDir,    "--report-start"};
  if (!windowed) args.insert(args.begin() + 1, "--headless");
  const double spawnedAt = Ms(Clock::now().time_since_epoch());
  const auto t0 = Clock::now();
  int out = -1;
  pid_t pid = 0;
  Spawn(args, &out, &pid);
  Times t;
  std::string text;
  char buffer[256];
  for (;;) {
    const ssize_t n = read(out, buffer, sizeof buffer);
    if (n <= 0) break;
    text.append(buffer, static_cast<size_t>(n));
    if (t.firstFrame == 0 && text.find("first frame shown\n") != std::string::npos) t.firstFrame = Ms(Clock::now() - t0);
  }
  close(out);
  const int status = Wait(pid);
  t.exit = Ms(Clock::now() - t0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || t.firstFrame == 0) {
    std::fprintf(stderr, "startup_bench: the game exited with status %d%s\n", status,
                 t.firstFrame == 0 ? " without reporting its first frame" : "");
    std::exit(1);
  }
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("start-mark ", 0) != 0) continue;
    std::istringstream fields(line.substr(11));
    double ms = 0;
    std::string phase;
    fields >> ms;
    std::getline(fields >> std::ws, phase);
    t.phases.emplace_back(phase, ms - spawnedAt);
  }
  return t;
}

// A store as an earlier session leaves it: the player named, the quality level measured.
void SeedReturningPlayer(const std::string& arena, const std::filesystem::path& dir, int quality) {
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::filesystem::path script = dir / "seed.txt";
  std::ofstream(script) << "set-pref NamePlayer string Bench\nset-pref FirstPlayername string OK\n"
                        << "set-pref FirstQuality string OK\nset-pref Quality int " << quality << "\nquit\n";
  int out = -1;
  pid_t pid = 0;
  Spawn(
      {arena, "--headless", "--quiet", "--scene", "MainMenu", "--data-dir", dir.string(), "--script", script.string()},
      &out, &pid);
  char buffer[256];
  while (read(out, buffer, sizeof buffer) > 0) {
  }
  close(out);
  const int status = Wait(pid);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "startup_bench: seeding the store failed with status %d\n", status);
    std::exit(1);
  }
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void Report(const char* name, const std::vector<Times>& runs, bool phases) {
  std::vector<double> first, exit;
  for (const Times& t : runs) {
    first.push_back(t.firstFrame);
    exit.push_back(t.exit);
  }
  std::printf(
      "start to first menu frame shown, %-34s median %7.1f ms  best %7.1f ms   (to process end: median %7.1f ms; "
      "%zu runs)\n",
      name, Median(first), *std::min_element(first.begin(), first.end()), Median(exit), runs.size());
  if (!phases) return;
  std::vector<std::string> order;
  std::map<std::string, std::vector<double>> at;
  for (const Times& t : runs)
    for (const auto& [phase, ms] : t.phases) {
      if (!at.count(phase)) order.push_back(phase);
      at[phase].push_back(ms);
    }
  std::stable_sort(order.begin(), order.end(),
                   [&](const std::string& a, const std::string& b) { return Median(at[a]) < Median(at[b]); });
  for (const std::string& phase : order)
    std::printf("    %-26s done at %7.1f ms (median)\n", phase.c_str(), Median(at[phase]));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: startup_bench PATH_TO_ARENA [RUNS]\n");
    return 2;
  }
  const std::string arena = argv[1];
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("arena-startup-" + std::to_string(::getpid()));

  std::filesystem::remove_all(dir);
  RunOnce(arena, false, dir.string());  // first start: seeds the store, warms the disk cache
  std::vector<Times> headless;
  for (int i = 0; i < runs; ++i) headless.push_back(RunOnce(arena, false, dir.string()));
  Report("headless:", headless, false);

  for (int quality : {0, 5}) {
    SeedReturningPlayer(arena, dir, quality);
    RunOnce(arena, true, dir.string());  // warms the disk cache and the driver's shader cache
    std::vector<Times> windowed;
    for (int i = 0; i < runs; ++i) windowed.push_back(RunOnce(arena, true, dir.string()));
    const std::string name = "offscreen window, quality " + std::to_string(quality) + ":";
    Report(name.c_str(), windowed, true);
  }

  std::vector<Times> first;
  for (int i = 0; i < runs; ++i) {
    std::filesystem::remove_all(dir);
    first.push_back(RunOnce(arena, true, dir.string()));
  }
  Report("offscreen window, first launch:", first, true);
  std::filesystem::remove_all(dir);
  return 0;
}
