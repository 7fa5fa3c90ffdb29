/*
 * Runs coroutines as tasks that sleep on a wait and are polled in passes. Start runs a routine at
 * once up to its first wait; the Suspend functions record which coroutine to resume and what it
 * waits for; RunPass resumes the tasks whose wait is over. Ending a task destroys its root
 * coroutine and marks it finished, but the entry leaves the list later, in Compact, so a routine
 * may start or stop others during a pass.
 */
#include "platform/core/Routine.h"

#include <algorithm>

#include "platform/core/RoutineScheduler.h"
#include "platform/core/Time.h"

namespace arena {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  // A nested routine passes control straight to its continuation. Without one, the task is marked
  // finished, and the noop coroutine lets control return to Resume.
  if (p.continuation) return p.continuation;
  if (p.task) p.task->finished = true;
  return std::noop_coroutine();
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

namespace routine_detail {
void Suspend(RoutineTask* task, std::coroutine_handle<> leaf, WaitKind kind) {
  task->leaf = leaf;
  task->wait = kind;
  // A wait begun during frame N ends in frame N + 1 at the earliest; one begun between
  // frames (a scene load) can end in the coming frame.
  task->readyFrame = Time::FrameCount() + (Time::InFrame() ? 1 : 0);
}

void SuspendSeconds(RoutineTask* task, std::coroutine_handle<> leaf, double seconds, bool scaled) {
  Suspend(task, leaf, scaled ? WaitKind::Seconds : WaitKind::RealSeconds);
  task->resumeAt = (scaled ? Time::GameTime() : Time::UnscaledTime()) + seconds;
}

void SuspendWhile(RoutineTask* task, std::coroutine_handle<> leaf, std::function<bool()> condition) {
  Suspend(task, leaf, WaitKind::While);
  task->condition = std::move(condition);
}
}  // namespace routine_detail

RoutineScheduler::~RoutineScheduler() { Clear(); }

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
  if (!routine.Valid()) return {};
  auto task = std::make_unique<RoutineTask>();
  task->id = nextId_++;
  task->owner = owner;
  task->root = routine.Release();
  task->root.promise().task = task.get();
  task->leaf = task->root;
  // The list holds pointers, so ref stays valid even if the routine starts others and the list
  // grows while it runs.
  RoutineTask& ref = *task;
  tasks_.push_back(std::move(task));
  Resume(ref);
  if (ref.finished || ref.stopRequested) {
    Release(ref);
    return {};
  }
  return RoutineHandle{ref.id};
}

void RoutineScheduler::Resume(RoutineTask& task) {
  task.running = true;
  task.wait = WaitKind::None;
  std::coroutine_handle<> leaf = task.leaf;
  leaf.resume();
  task.running = false;
  if (task.finished || task.stopRequested) Release(task);
}

void RoutineScheduler::Release(RoutineTask& task) {
  if (task.root) {
    // Exchanging first makes a second Release harmless, as when Resume has already released a
    // routine that ended inside Start.
    auto root = std::exchange(task.root, {});
    root.destroy();
  }
  task.finished = true;
  task.condition = nullptr;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  for (auto& task : tasks_) {
    if (task->id != handle.id || task->finished) continue;
    task->stopRequested = true;
    // A routine that stops itself is still executing, so its frame cannot be destroyed here;
    // Resume does it once control returns.
    if (!task->running) Release(*task);
  }
}

void RoutineScheduler::StopAllOf(const Component* owner) {
  for (auto& task : tasks_) {
    if (task->owner != owner || task->finished) continue;
    task->stopRequested = true;
    if (!task->running) Release(*task);
  }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  for (const auto& task : tasks_)
    if (task->id == handle.id) return !task->finished;
  return false;
}

size_t RoutineScheduler::Count() const {
  return static_cast<size_t>(std::count_if(tasks_.begin(), tasks_.end(), [](const auto& t) { return !t->finished; }));
}

void RoutineScheduler::RunPass(Pass pass) {
  ++passDepth_;
  const size_t count = tasks_.size();  // routines started during the pass wait for the next one
  for (size_t i = 0; i < count; ++i) {
    RoutineTask& task = *tasks_[i];
    if (task.finished || task.running) continue;
    bool ready = false;
    switch (task.wait) {
      case WaitKind::PhysicsStep: ready = pass == Pass::PhysicsStep; break;
      case WaitKind::EndOfFrame: ready = pass == Pass::EndOfFrame; break;
      case WaitKind::Frame: ready = pass == Pass::Frame && Time::FrameCount() >= task.readyFrame; break;
      case WaitKind::Seconds:
        // The small tolerance keeps rounding in the summed times from costing an extra frame: with
        // resumeAt 1.5, a clock at 1.49999995 counts as due.
        ready =
            pass == Pass::Frame && Time::FrameCount() >= task.readyFrame && Time::GameTime() + 1e-7 >= task.resumeAt;
        break;
      case WaitKind::RealSeconds:
        ready = pass == Pass::Frame && Time::FrameCount() >= task.readyFrame &&
                Time::UnscaledTime() + 1e-7 >= task.resumeAt;
        break;
      case WaitKind::While:
        ready = pass == Pass::Frame && Time::FrameCount() >= task.readyFrame && !task.condition();
        break;
      case WaitKind::None: break;
    }
    if (ready) Resume(task);
  }
  --passDepth_;
  // Erasing inside a nested pass would shift the entries the outer pass still indexes, so only the
  // outermost one compacts.
  if (passDepth_ == 0) Compact();
}

void RoutineScheduler::Compact() {
  std::erase_if(tasks_, [](const auto& t) { return t->finished && !t->running; });
}

void RoutineScheduler::Clear() {
  for (auto& task : tasks_) Release(*task);
  tasks_.clear();
}

}  // namespace arena
