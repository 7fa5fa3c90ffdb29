#pragma once
// Application-level services: quitting, opening a web page, and the local clock.
#include <functional>
#include <string>

namespace arena {

struct LocalTime {
  int hour = 0;
  int minute = 0;
  int second = 0;
  // Seconds of the day: hour * 3600 + minute * 60 + second.
  int SecondsOfDay() const { return hour * 3600 + minute * 60 + second; }
};

class Application {
 public:
  static void Quit(int exitCode = 0);

  // Opens a web page. Only addresses the game itself registered are opened (on desktop
  // through xdg-open, without a shell); anything else is refused and logged.
  static bool OpenURL(const std::string& url);
  static void AllowURL(const std::string& url);
  // Replaces the opener (tests record instead of launching a browser).
  static void SetURLOpener(std::function<void(const std::string&)> opener);

  // The local clock. Tests replace it to control the time of day.
  static LocalTime Now();
  static void SetClock(std::function<LocalTime()> clock);

  // "desktop" now; "android" on phones.
  static const char* Platform();
};

}  // namespace arena
