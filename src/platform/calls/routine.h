#pragma once
// Routines: C++20 coroutines that wait between their steps.
//
//   Routine Blink() { for (;;) { Flip(); co_await Wait(0.5); } }
//   StartCoroutine(Blink());
//
// A routine runs at once, up to its first wait, when started. Waits:
//   Wait(s)          first routine phase at which game time has grown by s (never the same frame;
//                    a NaN or negative s waits as 0)
//   NextFrame()      the next frame's routine phase
//   NextFixedStep()  after the next physics step
//   EndOfFrame()     the end of the current frame
//   WaitUntil(pred)  until pred() is true; WaitWhile(pred) while it is true
//   WaitUntil(pred, s), WaitWhile(pred, s)
//                    the same for at most s seconds of game time; co_await gives true when
//                    the condition came, false when the time ran out first
//   co_await Other() runs another routine to its end first
// A condition is asked once as the wait begins (already met, the routine goes straight on) and
// then once a frame, from the next frame on, at the start of the routine phase: after Update
// and the delayed calls, before the frame's due routines resume. The conditions of that frame
// are all asked first, in start order, and those met resume with the others in start order.
// A time-out runs out when game time has grown by s (at or below 0: at once, if not met); the
// condition is asked first, so one met on the last frame still counts.
// All routines of a component end when its object is deactivated or destroyed. A scene fault
// inside a routine is reported and ends that routine only; any other error is the program's own
// and goes on up out of the frame.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <utility>

namespace sc {

class RoutineScheduler;

enum class WaitKind : uint8_t { None, Seconds, Frame, FixedStep, EndOfFrame, Child, Done, Condition };
using RoutineId = uint64_t;

class Routine {
 public:
  struct promise_type {
    RoutineScheduler* scheduler = nullptr;
    WaitKind wait = WaitKind::None;
    double seconds = 0;
    std::coroutine_handle<promise_type> parent;
    std::coroutine_handle<promise_type> child;
    std::exception_ptr error;
    // A condition wait: what it waits for (true ends it) and, once over, whether it was met.
    std::function<bool()> condition;
    bool conditionMet = false;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept {
      wait = WaitKind::Done;
      return {};
    }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }
  Handle Release() { return std::exchange(h_, {}); }
  bool valid() const { return static_cast<bool>(h_); }

  // Awaiting a routine runs it as a child; the parent goes on when it ends.
  bool await_ready() const noexcept { return !h_; }
  void await_suspend(std::coroutine_handle<promise_type> parent);
  void await_resume() const noexcept {}

 private:
  Handle h_;
};

struct WaitAwaiter {
  WaitKind kind;
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    h.promise().wait = kind;
    // A NaN or negative wait is none: a NaN would never come due and would break the order
    // of the sleepers' heap.
    h.promise().seconds = seconds > 0 ? seconds : 0;
  }
  void await_resume() const noexcept {}
};

// Waits on a condition, `seconds` at most (infinite: no time-out); see the top of this file.
class ConditionAwaiter {
 public:
  ConditionAwaiter(std::function<bool()> until, double seconds)
      : until_(std::move(until)), seconds_(seconds) {}
  bool await_ready() {
    if (until_()) return true;
    if (!(seconds_ > 0)) {
      met_ = false;  // no time to wait
      return true;
    }
    return false;
  }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    h_ = h;
    h.promise().wait = WaitKind::Condition;
    h.promise().seconds = seconds_;
    h.promise().condition = std::move(until_);
    h.promise().conditionMet = false;
  }
  bool await_resume() const noexcept { return h_ ? h_.promise().conditionMet : met_; }

 private:
  std::function<bool()> until_;
  double seconds_;
  bool met_ = true;
  std::coroutine_handle<Routine::promise_type> h_;
};

inline ConditionAwaiter WaitUntil(std::function<bool()> pred,
                                  double seconds = std::numeric_limits<double>::infinity()) {
  return {std::move(pred), seconds};
}
inline ConditionAwaiter WaitWhile(std::function<bool()> pred,
                                  double seconds = std::numeric_limits<double>::infinity()) {
  return {[pred = std::move(pred)] { return !pred(); }, seconds};
}

inline WaitAwaiter Wait(double seconds) { return {WaitKind::Seconds, seconds}; }
inline WaitAwaiter NextFrame() { return {WaitKind::Frame, 0}; }
inline WaitAwaiter NextFixedStep() { return {WaitKind::FixedStep, 0}; }
inline WaitAwaiter EndOfFrame() { return {WaitKind::EndOfFrame, 0}; }

}  // namespace sc
