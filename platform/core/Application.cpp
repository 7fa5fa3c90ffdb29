/*
 * Quits through the current world's engine, opens web addresses held in an allow set, and reads
 * the local time. The opener and the clock sit in function-local statics as replaceable functions,
 * so one of each serves the whole process rather than each world. An address has to be registered
 * before it is requested; OpenURL then logs it and passes it to whichever opener is installed.
 */
#include "platform/core/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <ctime>
#include <set>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

extern char** environ;

namespace arena {
namespace {
std::set<std::string>& Allowed() {
  static std::set<std::string> allowed;
  return allowed;
}

void DesktopOpen(const std::string& url) {
  // xdg-open receives the address as one argument; no shell ever sees it.
  pid_t pid = 0;
  // posix_spawnp needs a null pointer to end the argument list.
  char* argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
    Log::Warning("could not start xdg-open");
    return;
  }
  // Reap it without blocking the game for long; xdg-open returns at once.
  int status = 0;
  waitpid(pid, &status, WNOHANG);
}

std::function<void(const std::string&)>& Opener() {
  static std::function<void(const std::string&)> opener = DesktopOpen;
  return opener;
}

LocalTime SystemNow() {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  return LocalTime{local.tm_hour, local.tm_min, local.tm_sec};
}

std::function<LocalTime()>& ClockFn() {
  static std::function<LocalTime()> clock = SystemNow;
  return clock;
}
}  // namespace

void Application::Quit(int exitCode) {
  if (Engine* engine = Engine::Current()) engine->RequestQuit(exitCode);
}

void Application::AllowURL(const std::string& url) { Allowed().insert(url); }

bool Application::OpenURL(const std::string& url) {
  // The whole string must match, so a registered address with a query added is refused.
  if (!Allowed().count(url)) {
    Log::Warning(Str("refused to open an address the game does not hold: ", url));
    return false;
  }
  Log::Info(Str("opening ", url));
  Opener()(url);
  return true;
}

void Application::SetURLOpener(std::function<void(const std::string&)> opener) {
  // An empty function brings back the default, so OpenURL can call the stored opener without
  // testing it.
  Opener() = opener ? std::move(opener) : std::function<void(const std::string&)>(DesktopOpen);
}

LocalTime Application::Now() { return ClockFn()(); }

void Application::SetClock(std::function<LocalTime()> clock) {
  ClockFn() = clock ? std::move(clock) : std::function<LocalTime()>(SystemNow);
}

const char* Application::Platform() {
#if defined(__ANDROID__)
  return "android";
#else
  return "desktop";
#endif
}

}  // namespace arena
