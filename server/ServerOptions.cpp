/*
 * Turns the command-line words into a ServerOptions and holds the matching usage text. Parse walks
 * the arguments in flag and value pairs; the help flags stand alone. Each numeric value goes
 * through ParseNumber with its own range, and results are written straight into the caller's
 * struct as they are read. On the first bad argument parsing stops with a message, and fields set
 * by earlier flags keep their new values. Defaults quoted in Usage are plain text except the port,
 * so a changed default needs its line edited too.
 */
#include "server/ServerOptions.h"

#include <charconv>

#include "platform/net/NetLimits.h"

namespace arena::server {

namespace {
// The whole text must be one number: "12x" leaves ptr short of end, and an empty string gives an
// error code. Exponent forms pass, so "1e3" is 1000. "inf" and "nan" parse but fail the range
// test, since comparisons with NaN are false.
bool ParseNumber(const std::string& text, double min, double max, double& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && out >= min && out <= max;
}
}  // namespace

std::string ServerOptions::Usage() {
  return "usage: arena-server [flags]\n"
         "  --port N             UDP port to listen on (default " +
         std::to_string(net::kDefaultPort) +
         ")\n"
         "  --bind ADDRESS       IPv4 address to listen on (default 127.0.0.1: loopback only;\n"
         "                       0.0.0.0 listens on every interface)\n"
         "  --max-rooms N        most rooms at once (default 1000)\n"
         "  --max-peers N        most connections at once, 1-4095 (default 1024)\n"
         "  --max-peers-per-address N  most connections from one address (default 32)\n"
         "  --region NAME        region name reported to clients (default local)\n"
         "  --stats-interval S   print metrics every S seconds (default 0: only on SIGUSR1 and at exit)\n"
         "  --help               print this text\n"
         "Signals: SIGUSR1 prints metrics; SIGINT and SIGTERM shut down cleanly.\n";
}

bool ServerOptions::Parse(const std::vector<std::string>& args, ServerOptions& out, std::string& error) {
  out.host.port = net::kDefaultPort;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    if (flag == "--help" || flag == "-h") {
      // Parsing goes on after the help flag, so a bad argument later on still makes the call fail.
      out.help = true;
      continue;
    }
    if (i + 1 >= args.size()) {
      error = flag.rfind("--", 0) == 0 ? "missing value after " + flag : "unknown argument " + flag;
      return false;
    }
    // Takes the next word whatever it looks like: in "--port --help" the word "--help" is the
    // port's value and is refused as a number.
    const std::string& value = args[++i];
    double n = 0;
    // Shared by the numeric flags: leaves the result in n, or fills in the error. The casts below
    // rely on its range check, and they drop any fraction, so "--max-rooms 2.9" gives 2.
    auto number = [&](double min, double max) {
      if (ParseNumber(value, min, max, n)) return true;
      error = "bad value for " + flag + ": " + value;
      return false;
    };
    if (flag == "--port") {
      if (!number(0, 65535)) return false;
      out.host.port = uint16_t(n);
    } else if (flag == "--bind") {
      if (value.empty() || value.size() > 64) return (error = "bad value for --bind", false);
      out.host.bind = value;
    } else if (flag == "--max-rooms") {
      if (!number(1, 1e6)) return false;
      out.host.room.maxRooms = size_t(n);
    } else if (flag == "--max-peers") {
      if (!number(1, 4095)) return false;
      out.host.maxPeers = size_t(n);
    } else if (flag == "--max-peers-per-address") {
      if (!number(1, 4095)) return false;
      out.host.maxPeersPerAddress = size_t(n);
    } else if (flag == "--region") {
      if (value.empty() || value.size() > net::kMaxRoomNameBytes) return (error = "bad value for --region", false);
      out.host.room.region = value;
    } else if (flag == "--stats-interval") {
      if (!number(0, 86400)) return false;
      out.statsIntervalSeconds = n;
    } else {
      error = "unknown flag " + flag;
      return false;
    }
  }
  return true;
}

}  // namespace arena::server
