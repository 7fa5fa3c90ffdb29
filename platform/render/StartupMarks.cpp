/*
 * Collects named times from any thread until Take hands them over and empties the list. The mutex
 * guards the list; the switch is atomic, so a disabled Mark takes no lock.
 */
#include "platform/render/StartupMarks.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>

namespace arena {
namespace {

std::atomic<bool> enabled{false};
std::mutex mutex;
std::vector<StartupMarks::Entry>& Entries() {
  static std::vector<StartupMarks::Entry> entries;
  return entries;
}

}  // namespace

void StartupMarks::SetEnabled(bool on) { enabled = on; }
bool StartupMarks::Enabled() { return enabled; }

void StartupMarks::Mark(const char* phase) {
  if (!enabled) return;
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
  std::lock_guard<std::mutex> lock(mutex);
  Entries().push_back({ms, phase});
}

std::vector<StartupMarks::Entry> StartupMarks::Take() {
  std::lock_guard<std::mutex> lock(mutex);
  std::vector<Entry> taken;
  taken.swap(Entries());
  // Threads read the clock before locking, so entries can arrive out of order; equal times keep
  // their arrival order.
  std::stable_sort(taken.begin(), taken.end(), [](const Entry& a, const Entry& b) { return a.ms < b.ms; });
  return taken;
}

}  // namespace arena
