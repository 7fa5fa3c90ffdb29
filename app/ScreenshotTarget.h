#pragma once
// The --screenshot file is checked before the run, so that a run which cannot leave its
// picture stops at once (exit code 2) instead of playing to the end for nothing.
#include <string>

#include "app/CommandLine.h"

namespace arena {

// True when no screenshot is asked for, or when the run can write it: a windowed run (a
// headless one draws no pixels), a folder that exists and can be written, and a path that
// is not itself a folder. Otherwise false with the reason in *error.
bool CheckScreenshotTarget(const Options& options, std::string* error);

}  // namespace arena
