#pragma once
// Delayed routines: C++20 coroutines owned by a component.
//
//   Routine Blink() {
//     co_await WaitSeconds(0.5f);   // scaled time; frozen while the time scale is 0
//     co_await WaitFrame();         // the next frame's routine pass
//     co_await WaitPhysicsStep();   // right after the next physics step
//     co_await WaitEndOfFrame();    // after this frame is rendered
//     co_await WaitWhile([&] { return busy; });
//     co_await Fade();              // another Routine runs to its end first
//   }
//   RoutineHandle h = StartRoutine(Blink());   // runs at once up to its first wait
//
// A routine ends when it returns, when it is stopped by handle, when its component is
// destroyed, or when the component's node is hidden. A routine may stop itself or
// destroy its owner; the frame is released once it has suspended.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace arena {

class Component;
struct RoutineTask;

class Routine {
 public:
  struct promise_type {
    RoutineTask* task = nullptr;
    std::coroutine_handle<> continuation;  // the routine awaiting this one, if any

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

  bool Valid() const { return static_cast<bool>(handle_); }
  std::coroutine_handle<promise_type> Release() { return std::exchange(handle_, {}); }

  // Awaiting a routine runs it to its end before the awaiting routine goes on.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  template <class P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> awaiting) noexcept {
    handle_.promise().task = awaiting.promise().task;
    handle_.promise().continuation = awaiting;
    return handle_;
  }
  void await_resume() const noexcept {}

 private:
  explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
  std::coroutine_handle<promise_type> handle_;
};

// Identifies one started routine. Default-constructed handles refer to nothing.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

enum class WaitKind { None, Seconds, RealSeconds, Frame, PhysicsStep, EndOfFrame, While };

// The scheduler's record of one started routine.
struct RoutineTask {
  uint64_t id = 0;
  Component* owner = nullptr;
  std::coroutine_handle<Routine::promise_type> root;
  std::coroutine_handle<> leaf;  // the innermost suspended coroutine, resumed next
  WaitKind wait = WaitKind::None;
  double resumeAt = 0;  // for Seconds (game time) and RealSeconds (unscaled time)
  long readyFrame = 0;  // for Frame: resume in a pass of this frame or later
  std::function<bool()> condition;
  bool running = false;
  bool finished = false;
  bool stopRequested = false;
};

namespace routine_detail {
void Suspend(RoutineTask* task, std::coroutine_handle<> leaf, WaitKind kind);
void SuspendSeconds(RoutineTask* task, std::coroutine_handle<> leaf, double seconds, bool scaled);
void SuspendWhile(RoutineTask* task, std::coroutine_handle<> leaf, std::function<bool()> condition);
}  // namespace routine_detail

struct WaitSeconds {
  explicit WaitSeconds(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    routine_detail::SuspendSeconds(h.promise().task, h, seconds, true);
  }
  void await_resume() const noexcept {}
};

// Waits unscaled seconds: goes on while the time scale is 0 (pause screens).
struct WaitRealSeconds {
  explicit WaitRealSeconds(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    routine_detail::SuspendSeconds(h.promise().task, h, seconds, false);
  }
  void await_resume() const noexcept {}
};

template <WaitKind Kind>
struct WaitSimple {
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    routine_detail::Suspend(h.promise().task, h, Kind);
  }
  void await_resume() const noexcept {}
};
using WaitFrame = WaitSimple<WaitKind::Frame>;
using WaitPhysicsStep = WaitSimple<WaitKind::PhysicsStep>;
using WaitEndOfFrame = WaitSimple<WaitKind::EndOfFrame>;

// Waits while the condition holds (checked once per frame in the routine pass).
struct WaitWhile {
  explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
  std::function<bool()> condition;
  bool await_ready() const { return !condition(); }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    routine_detail::SuspendWhile(h.promise().task, h, std::move(condition));
  }
  void await_resume() const noexcept {}
};

}  // namespace arena
