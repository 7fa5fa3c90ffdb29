#pragma once
// Owns every started routine and resumes each when its wait is over. The engine runs
// one pass after each physics step, one after the per-frame steps, and one at the end
// of the frame.
#include <memory>
#include <vector>

#include "platform/core/Routine.h"

namespace arena {

class RoutineScheduler {
 public:
  enum class Pass { PhysicsStep, Frame, EndOfFrame };

  ~RoutineScheduler();
  // Runs the routine at once up to its first wait. Returns an empty handle if it
  // finished without waiting.
  RoutineHandle Start(Component* owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAllOf(const Component* owner);
  void RunPass(Pass pass);
  bool IsRunning(RoutineHandle handle) const;
  size_t Count() const;
  void Clear();

 private:
  void Resume(RoutineTask& task);
  void Release(RoutineTask& task);
  void Compact();
  std::vector<std::unique_ptr<RoutineTask>> tasks_;
  uint64_t nextId_ = 1;
  int passDepth_ = 0;
};

}  // namespace arena
