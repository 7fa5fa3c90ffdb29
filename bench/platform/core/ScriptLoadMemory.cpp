// Prints how much memory loading a large automation script costs: writes a script of about
// 50 MB (short lines, as a generated bug report would hold), loads it and reports the peak
// resident size before and after. Usage: script_load_memory [MEGABYTES] (default 50).
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/ScriptRunner.h"

namespace {
long PeakRssKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}
}  // namespace

int main(int argc, char** argv) {
  const long megabytes = argc > 1 ? std::atol(argv[1]) : 50;
  const std::string path = (std::filesystem::temp_directory_path() / "arena-big.script").string();
  {
    std::ofstream out(path, std::ios::binary);
    const std::string line = "log x\n";
    std::string block;
    for (int i = 0; i < 4096; ++i) block += (i % 8 == 0) ? "# comment\n" : line;
    for (long written = 0; written < megabytes * 1024 * 1024; written += long(block.size())) out << block;
  }
  const long before = PeakRssKb();
  arena::ScriptRunner runner;
  std::string error;
  const bool ok = runner.LoadFile(path, &error);
  const long after = PeakRssKb();
  std::printf("script of %ld MB: load %s, peak RSS %ld MB before, %ld MB after (+%ld MB)\n", megabytes,
              ok ? "ok" : error.c_str(), before / 1024, after / 1024, (after - before) / 1024);
  std::filesystem::remove(path);
  return ok ? 0 : 1;
}
