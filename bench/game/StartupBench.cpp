// Start-up benchmark: wall time from starting the arena process to its first frame of the
// main menu on screen (process start, services, content, scene build, the first frame drawn
// and shown; the game says so on standard output with --report-start), and to the end of
// the process (a second frame and a clean exit), headless and in an offscreen window.
// Prints the median and best of N runs.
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
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Times {
  double firstFrame = 0;  // ms from the spawn to the "first frame shown" line
  double exit = 0;        // ms from the spawn to the end of the process
};

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

Times RunOnce(const std::string& arena, bool windowed, const std::string& dataDir) {
  std::vector<std::string> args = {arena,     "--scene", "MainMenu", "--frames",      "2",
                                   "--quiet", "--data-dir", dataDir, "--report-start"};
  if (!windowed) args.insert(args.begin() + 1, "--headless");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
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
  const auto t0 = Clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, arena.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned != 0) {
    std::fprintf(stderr, "startup_bench: cannot start %s: %s\n", arena.c_str(), std::strerror(spawned));
    std::exit(1);
  }
  Times t;
  std::string text;
  char buffer[256];
  for (;;) {
    const ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n <= 0) break;
    text.append(buffer, static_cast<size_t>(n));
    if (t.firstFrame == 0 && text.find("first frame shown\n") != std::string::npos) t.firstFrame = Ms(Clock::now() - t0);
  }
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  t.exit = Ms(Clock::now() - t0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || t.firstFrame == 0) {
    std::fprintf(stderr, "startup_bench: the game exited with status %d%s\n", status,
                 t.firstFrame == 0 ? " without reporting its first frame" : "");
    std::exit(1);
  }
  return t;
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
  for (bool windowed : {false, true}) {
    std::filesystem::remove_all(dir);
    RunOnce(arena, windowed, dir.string());  // first start: seeds the store, warms the disk cache
    std::vector<double> first, exit;
    for (int i = 0; i < runs; ++i) {
      const Times t = RunOnce(arena, windowed, dir.string());
      first.push_back(t.firstFrame);
      exit.push_back(t.exit);
    }
    std::sort(first.begin(), first.end());
    std::sort(exit.begin(), exit.end());
    std::printf(
        "start to first menu frame shown, %-19s median %7.1f ms  best %7.1f ms   (to process end: median %7.1f ms; "
        "%d runs)\n",
        windowed ? "offscreen window:" : "headless:", first[first.size() / 2], first.front(), exit[exit.size() / 2],
        runs);
  }
  std::filesystem::remove_all(dir);
  return 0;
}
