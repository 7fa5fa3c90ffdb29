/*
 * Turns the argument list into an Options value through a table that maps each flag to a handler.
 * ParseCommandLine splits an argument into name and value, looks up the name, checks whether a
 * value is expected, and lets the handler convert, range-check and store it. The number helpers
 * accept a text only as a whole, so trailing characters make a value bad. The first error ends the
 * parse with a message.
 */
#include "app/CommandLine.h"

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <map>

namespace arena {
namespace {

constexpr double kMinFrameTime = 0.0001;

// strtod reports trouble in two ways, and both are needed: errno, cleared first because success
// leaves it alone, catches overflow such as 1e999, and the end pointer catches leftovers such as
// "1.5s". "nan" and "inf" do pass, so callers must check the range themselves.
bool ToDouble(const std::string& text, double& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  out = std::strtod(text.c_str(), &end);
  return errno == 0 && end && *end == '\0';
}

bool ToLong(const std::string& text, long long& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  out = std::strtoll(text.c_str(), &end, 10);
  return errno == 0 && end && *end == '\0';
}

// "1280x720" splits at index 4 into 1280 and 720; "1280x720x2" fails because the second part is
// not a whole number. The limits are tested before narrowing to int, and w and h stay unchanged on
// failure.
bool ParseSize(const std::string& text, int& w, int& h) {
  const size_t x = text.find('x');
  long long a = 0, b = 0;
  if (x == std::string::npos || !ToLong(text.substr(0, x), a) || !ToLong(text.substr(x + 1), b)) return false;
  if (a < 64 || b < 64 || a > 16384 || b > 16384) return false;
  w = static_cast<int>(a);
  h = static_cast<int>(b);
  return true;
}

}  // namespace

const char* UsageText() {
  return R"(usage: arena [options]
  --headless            run without a window on a virtual clock (tests, automation, bots)
  --realtime            with --headless: pace the virtual clock to the wall clock (it keeps
                        that pace by itself while connected to a room server)
  --frame-time S        length of one virtual frame, 0.0001 to 1 (default 0.016667 with
                        --headless); with a window it runs the virtual clock too (repeatable
                        recordings)
  --seconds S           stop after S seconds of game clock
  --frames N            stop after N frames
  --scene NAME          first scene (default Splash)
  --data-dir DIR        where the saved preferences live (default: the user's data folder)
  --seed N              seed of the random generator (printed at start)
  --script FILE         run an automation script against the game
  --dump-tree           print the scene tree when the run ends
  --prefs-dump          print every saved preference as JSON lines and exit
  --window WxH          window size (default 1280x720)
  --fullscreen          full-screen window
  --safe-area L,T,R,B   pixels of the view's left, top, right and bottom edges that a notch
                        or rounded corners cover (the interface keeps its controls clear)
  --screenshot FILE     write a PNG of the last frame when the run ends
  --server HOST:PORT    room server for the online modes (default: local, started if needed)
  --autoplay            the local fighter plays by itself
  --debug-draw          draw colliders, triggers and navigation meshes
  --ads-fill RATE       chance (0-1) that a rewarded video loads (default 1)
  --ads-delay S         seconds a rewarded video takes to load (default 0.5)
  --ads-offline         rewarded videos fail to load with a network error
  --quiet               print warnings and errors only
  --report-start        print "first frame shown" on standard output once the first
                        frame is on screen, after one "start-mark MS PHASE" line per
                        start-up phase (MS on the steady clock; start-up measurements)
  --help                this text
)";
}

// Flags are applied as they are met, so a repeated flag keeps its last value, and after a failure
// the options may already hold earlier flags. The error pointer is written without a test and must
// not be null.
bool ParseCommandLine(int argc, char** argv, Options& o, std::string* error) {
  using Handler = std::function<bool(const std::string&)>;
  struct Flag {
    bool takesValue;
    Handler apply;
  };
  // Each handler returns whether the value was accepted. The switches return the result of
  // assigning true, which stores and accepts in one step; the text flags store first and then
  // refuse an empty value, so "--scene=" is an error.
  const std::map<std::string, Flag> flags = {
      {"--headless", {false, [&](const std::string&) { return o.headless = true; }}},
      {"--realtime", {false, [&](const std::string&) { return o.realtime = true; }}},
      {"--dump-tree", {false, [&](const std::string&) { return o.dumpTree = true; }}},
      {"--prefs-dump", {false, [&](const std::string&) { return o.prefsDump = true; }}},
      {"--fullscreen", {false, [&](const std::string&) { return o.fullscreen = true; }}},
      {"--autoplay", {false, [&](const std::string&) { return o.autoplay = true; }}},
      {"--debug-draw", {false, [&](const std::string&) { return o.debugDraw = true; }}},
      {"--quiet", {false, [&](const std::string&) { return o.quiet = true; }}},
      {"--report-start", {false, [&](const std::string&) { return o.reportStart = true; }}},
      {"--ads-offline", {false, [&](const std::string&) { return o.adsOffline = true; }}},
      {"--ads-fill",
       {true,
        [&](const std::string& v) {
          double rate = 0;
          // The range is written as a negated test so that NaN, for which every comparison is
          // false, is refused as well.
          if (!ToDouble(v, rate) || !(rate >= 0 && rate <= 1)) return false;
          o.adsFill = static_cast<float>(rate);
          return true;
        }}},
      {"--ads-delay",
       {true,
        [&](const std::string& v) {
          double s = 0;
          if (!ToDouble(v, s) || !(s >= 0 && s <= 600)) return false;
          o.adsDelay = static_cast<float>(s);
          return true;
        }}},
      {"--help", {false, [&](const std::string&) { return o.help = true; }}},
      {"--data-dir", {true, [&](const std::string& v) { return !(o.dataDir = v).empty(); }}},
      {"--scene", {true, [&](const std::string& v) { return !(o.scene = v).empty(); }}},
      {"--script", {true, [&](const std::string& v) { return !(o.script = v).empty(); }}},
      {"--screenshot", {true, [&](const std::string& v) { return !(o.screenshot = v).empty(); }}},
      {"--server",
       {true,
        [&](const std::string& v) {
          // The last colon separates the port, so colons in the host part do not disturb the
          // split. The text is stored unsplit once the port is known to be valid.
          const size_t colon = v.rfind(':');
          long long port = 0;
          if (colon == std::string::npos || colon == 0 || !ToLong(v.substr(colon + 1), port) || port < 1 ||
              port > 65535)
            return false;
          o.server = v;
          return true;
        }}},
      {"--seconds", {true, [&](const std::string& v) { return ToDouble(v, o.seconds) && o.seconds >= 0; }}},
      {"--frame-time",
       {true,
        [&](const std::string& v) {
          // As with the other ranges, the lower bound is negated to catch NaN; a plain t <
          // kMinFrameTime would let it through.
          double t = 0;
          // Below 0.1 ms a frame no longer moves the clock (float time), so nothing would end.
          if (!ToDouble(v, t) || !(t >= kMinFrameTime) || t > 1) return false;
          o.frameTime = static_cast<float>(t);
          // Tells an explicit length apart from the default, even when both have the same value.
          o.frameTimeGiven = true;
          return true;
        }}},
      {"--frames",
       {true,
        [&](const std::string& v) {
          long long n = 0;
          if (!ToLong(v, n) || n < 0) return false;
          o.frames = static_cast<long>(n);
          return true;
        }}},
      {"--seed",
       {true,
        [&](const std::string& v) {
          // The number goes through a signed 64-bit conversion, so the largest seed is 2^63 - 1.
          // Zero is a valid seed, distinct from none because the option is an optional.
          long long n = 0;
          if (!ToLong(v, n) || n < 0) return false;
          o.seed = static_cast<uint64_t>(n);
          return true;
        }}},
      {"--safe-area",
       {true,
        [&](const std::string& v) {
          long long side[4] = {};
          size_t at = 0;
          // The first three numbers end at a comma and the fourth takes the rest of the text.
          // "0,44,0,34" gives 0, 44, 0 and 34; in "1,2,3,4,5" the fourth piece is "4,5", which is
          // not a number, and with fewer than three commas the search fails. An empty piece is
          // refused by ToLong.
          for (int i = 0; i < 4; ++i) {
            const size_t comma = i < 3 ? v.find(',', at) : v.size();
            if (comma == std::string::npos || !ToLong(v.substr(at, comma - at), side[i]) || side[i] < 0 ||
                side[i] > 4096)
              return false;
            at = comma + 1;
          }
          o.safeInsets = {static_cast<int>(side[0]), static_cast<int>(side[1]), static_cast<int>(side[2]),
                          static_cast<int>(side[3])};
          return true;
        }}},
      {"--window",
       {true, [&](const std::string& v) { return o.windowSizeGiven = ParseSize(v, o.windowWidth, o.windowHeight); }}},
  };
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    std::string value;
    bool inlineValue = false;
    // Only the first '=' splits, so a value may contain more of them.
    if (const size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      inlineValue = true;
    }
    auto it = flags.find(arg);
    if (it == flags.end()) {
      *error = "unknown option '" + arg + "'";
      return false;
    }
    // The next argument is taken whatever it looks like: "--script --quiet" uses "--quiet" as the
    // file name. An inline value counts as given even when empty, which leaves the refusal to the
    // handler.
    if (it->second.takesValue && !inlineValue) {
      if (i + 1 >= argc) {
        *error = "option " + arg + " needs a value";
        return false;
      }
      // Moves the loop index too, so the value is not read again as a flag.
      value = argv[++i];
    } else if (!it->second.takesValue && inlineValue) {
      *error = "option " + arg + " takes no value";
      return false;
    }
    if (!it->second.apply(value)) {
      *error = "bad value for " + arg + ": '" + value + "'";
      return false;
    }
  }
  return true;
}

}  // namespace arena
