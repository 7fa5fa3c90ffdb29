#pragma once
// Plain-text log lines. One sink for the whole program; tests may capture it.
#include <functional>
#include <sstream>
#include <string>

namespace arena {

class Log {
 public:
  enum class Level { Info, Warning, Error };
  using Sink = std::function<void(Level, const std::string&)>;

  static void Info(const std::string& line);
  static void Warning(const std::string& line);
  static void Error(const std::string& line);
  static void Write(Level level, const std::string& line);

  // Replaces the sink (default: stderr, prefixed by level). Returns the previous sink.
  static Sink SetSink(Sink sink);
  // Silences Info lines on the default sink (warnings and errors still print).
  static void SetQuiet(bool quiet);
};

// Joins any streamable values into one string: Str("wave ", 3) == "wave 3".
template <class... Args>
std::string Str(const Args&... args) {
  std::ostringstream out;
  (out << ... << args);
  return out.str();
}

}  // namespace arena
