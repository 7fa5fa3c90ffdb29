#pragma once
// Marks of the start-up's phases on the steady clock (the window, the first scene, the
// first frame), for `arena --report-start` and the start-up benchmark. Off until enabled;
// Mark costs nothing when off and may be called from any thread.
#include <string>
#include <vector>

namespace arena {

class StartupMarks {
 public:
  struct Entry {
    double ms;  // on the steady clock (its own epoch: the same for every process here)
    std::string phase;
  };
  static void SetEnabled(bool on);
  static bool Enabled();
  static void Mark(const char* phase);
  // The marks so far, oldest first; they are forgotten.
  static std::vector<Entry> Take();
};

}  // namespace arena
