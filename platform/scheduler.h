// Delayed steps: C++20 coroutines owned by a scene's scheduler and resumed by the main loop.
//
// A step is created suspended and first runs on the next frame, never inside the call that
// scheduled it. Awaitables: WaitSeconds (resumes on the first frame on which the time since
// the step was started, or since its previous wait ended, is at least the delay) and
// WaitUntil (tested once per frame). Destroying the scheduler kills every pending step.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/coroutine.h"

namespace platform {

class Step {
 public:
  struct promise_type {
    double clock = 0;       // the time from which the next WaitSeconds counts
    double wakeAt = 0;      // pending WaitSeconds: resume at or after this time
    std::function<bool()> until;  // pending WaitUntil
    bool started = false;

    Step get_return_object() { return Step(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Step() = default;
  Step(Step&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  Step& operator=(Step&& other) noexcept;
  Step(const Step&) = delete;
  Step& operator=(const Step&) = delete;
  ~Step();

  bool done() const { return !handle_ || handle_.done(); }

 private:
  friend class Scheduler;
  explicit Step(Handle handle) : handle_(handle) {}
  Handle handle_ = nullptr;
};

struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Step::Handle h) const noexcept {
    h.promise().wakeAt = h.promise().clock + static_cast<double>(seconds);
  }
  void await_resume() const noexcept {}
};

struct WaitUntil {
  // A constructor, not aggregate initialisation: GCC 12 destroys an aggregate temporary in a
  // co_await expression twice, which frees the condition's captures twice.
  WaitUntil(std::function<bool()> test) : condition(std::move(test)) {}
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(Step::Handle h) { h.promise().until = condition; }
  void await_resume() const noexcept {}
};

class Scheduler {
 public:
  // Takes a step and runs it from the next frame on.
  void start(Step step);
  // A delayed call: `callback` runs once, `seconds` after now.
  void invoke(float seconds, std::function<void()> callback);

  // Called by the main loop once per frame with the frame's time: resumes every step whose
  // wait is over. Steps started during this call first run on the next frame.
  void frame(double now);

  double now() const { return now_; }
  bool idle() const { return steps_.empty(); }
  // The earliest time a pending step may act: now for condition waits and unstarted steps.
  std::optional<double> nextWake() const;

 private:
  static Step delayedCall(float seconds, std::function<void()> callback);
  bool due(const Step::promise_type& p) const;

  double now_ = 0;
  std::vector<Step> steps_;
};

}  // namespace platform
