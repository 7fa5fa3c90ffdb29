// Start-up benchmark: wall time from starting the arena process to the end of its run of one
// frame of the main menu (process start, services, content, scene build, first frame shown,
// clean exit), headless and in an offscreen window. Prints the median and best of N runs.
//   startup_bench PATH_TO_ARENA [RUNS]
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

double RunOnce(const std::string& arena, bool windowed, const std::string& dataDir) {
  std::vector<std::string> args = {arena, "--scene", "MainMenu", "--frames", "1", "--quiet", "--data-dir", dataDir};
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
  const auto t0 = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, arena.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) {
    std::perror("startup_bench: spawn");
    std::exit(1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "startup_bench: the game exited with status %d\n", status);
    std::exit(1);
  }
  return ms;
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
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) t.push_back(RunOnce(arena, windowed, dir.string()));
    std::sort(t.begin(), t.end());
    std::printf("start to first menu frame, %-19s median %7.1f ms  best %7.1f ms  (%d runs)\n",
                windowed ? "offscreen window:" : "headless:", t[t.size() / 2], t.front(), runs);
  }
  std::filesystem::remove_all(dir);
  return 0;
}
