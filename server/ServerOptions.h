#pragma once
// The command line of arena-server.
#include <string>
#include <vector>

#include "server/EnetServerHost.h"

namespace arena::server {

struct ServerOptions {
  EnetServerHost::Options host;
  double statsIntervalSeconds = 0;  // 0 = only on SIGUSR1 and at exit
  bool help = false;

  // Parses argv[1..]; false with a message on a bad flag or value.
  static bool Parse(const std::vector<std::string>& args, ServerOptions& out, std::string& error);
  static std::string Usage();
};

}  // namespace arena::server
