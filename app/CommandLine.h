#pragma once
// The arena command line. Every flag is checked; an unknown flag or a bad value gives a
// message and the usage text, and the program exits with code 2.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/Screen.h"

namespace arena {

struct Options {
  bool headless = false;
  std::string dataDir;  // empty: the platform's preferences folder
  std::optional<uint64_t> seed;
  std::string scene = "Splash";    // the first scene
  double seconds = -1;             // run length; < 0: until quit
  long frames = -1;                // run length in frames; < 0: until quit
  bool realtime = false;           // headless: pace the virtual clock to the wall clock
  float frameTime = 1.0f / 60.0f;  // headless virtual frame length
  bool frameTimeGiven = false;     // --frame-time: a window runs the virtual clock too
  std::string script;
  bool dumpTree = false;
  bool prefsDump = false;
  bool help = false;
  int windowWidth = 1280;
  int windowHeight = 720;
  bool windowSizeGiven = false;
  bool fullscreen = false;
  Screen::Insets safeInsets;  // --safe-area: the view's edges a notch covers, in pixels
  std::string screenshot;  // PNG written at the end of the run
  std::string server;      // HOST:PORT of the room server; empty: the local default
  bool autoplay = false;
  bool quiet = false;
  bool debugDraw = false;
  bool reportStart = false;  // print the start-up phases and "first frame shown" once it is on screen
  // The simulated ads service.
  float adsFill = 1.0f;     // chance that a rewarded video loads, 0-1
  float adsDelay = 0.5f;    // seconds a load takes
  bool adsOffline = false;  // every load fails with a network error
};

// Parses argv. Returns false with *error set on a bad command line.
bool ParseCommandLine(int argc, char** argv, Options& options, std::string* error);
const char* UsageText();

}  // namespace arena
