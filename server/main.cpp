// arena-server: the dedicated room server. See server/README.md.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "server/EnetServerHost.h"
#include "server/ServerOptions.h"

namespace {
// Signal handlers may do very little, so they only set these flags, and the main loop does the
// printing and the shutdown.
volatile std::sig_atomic_t gStop = 0;
volatile std::sig_atomic_t gReport = 0;
void OnStop(int) { gStop = 1; }
void OnReport(int) { gReport = 1; }
}  // namespace

int main(int argc, char** argv) {
  using namespace arena::server;
  std::vector<std::string> args(argv + 1, argv + argc);
  ServerOptions options;
  std::string error;
  if (!ServerOptions::Parse(args, options, error)) {
    std::fprintf(stderr, "arena-server: %s\n%s", error.c_str(), ServerOptions::Usage().c_str());
    // Exit status 2 means a bad command line, 1 a host that could not start, and 0 help or a
    // normal shutdown.
    return 2;
  }
  if (options.help) {
    std::fputs(ServerOptions::Usage().c_str(), stdout);
    return 0;
  }
  EnetServerHost host(options.host);
  if (!host.Start(error)) {
    std::fprintf(stderr, "arena-server: %s\n", error.c_str());
    return 1;
  }
  std::signal(SIGINT, OnStop);
  std::signal(SIGTERM, OnStop);
  std::signal(SIGUSR1, OnReport);
  // Prints the host's own port rather than the requested one.
  std::printf("arena-server: listening on %s:%u (socket receive buffer %zu KiB)\n", options.host.bind.c_str(),
              unsigned(host.Port()), host.ReceiveBufferBytes() / 1024);
  std::fflush(stdout);
  using Clock = std::chrono::steady_clock;
  auto interval = std::chrono::duration<double>(options.statsIntervalSeconds);
  auto nextStats = Clock::now() + interval;
  while (!gStop) {
    host.ServiceOnce(10);
    // An interval of 0 must be ruled out here, as nextStats would otherwise be due on every pass.
    bool due = options.statsIntervalSeconds > 0 && Clock::now() >= nextStats;
    if (gReport || due) {
      // Cleared before the report is built, so a signal that arrives during printing causes
      // another report.
      gReport = 0;
      // Only a timed report moves the schedule: with a 10 second interval, a SIGUSR1 at 7 seconds
      // leaves the next one due at 10.
      if (due) nextStats = Clock::now() + interval;
      std::printf("arena-server metrics\n%s", host.Report().c_str());
      std::fflush(stdout);
    }
  }
  host.Shutdown();
  std::printf("arena-server: shutting down\n%s", host.Report().c_str());
  std::fflush(stdout);
  return 0;
}
