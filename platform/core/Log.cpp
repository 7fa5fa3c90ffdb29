/*
 * Hands each log line from the level helpers through Write to one replaceable sink, which by
 * default prints to stderr with a prefix for warnings and errors. Custom sinks still receive Info
 * lines when quiet is set.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace arena {
namespace {
bool quietInfo = false;

void DefaultSink(Log::Level level, const std::string& line) {
  if (level == Log::Level::Info && quietInfo) return;
  const char* prefix = level == Log::Level::Info ? "" : level == Log::Level::Warning ? "warning: " : "error: ";
  std::fprintf(stderr, "%s%s\n", prefix, line.c_str());
}

Log::Sink& CurrentSink() {
  static Log::Sink sink = DefaultSink;
  return sink;
}
}  // namespace

void Log::Info(const std::string& line) { Write(Level::Info, line); }
void Log::Warning(const std::string& line) { Write(Level::Warning, line); }
void Log::Error(const std::string& line) { Write(Level::Error, line); }
void Log::Write(Level level, const std::string& line) { CurrentSink()(level, line); }

Log::Sink Log::SetSink(Sink sink) {
  Sink previous = std::move(CurrentSink());
  // An empty sink restores the default, since calling an empty std::function throws.
  CurrentSink() = sink ? std::move(sink) : Sink(DefaultSink);
  return previous;
}

void Log::SetQuiet(bool quiet) { quietInfo = quiet; }

}  // namespace arena
