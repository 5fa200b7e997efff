// Delayed steps: C++20 coroutines owned by a scene's scheduler and resumed by the main loop.
//
// A step is created suspended and first runs on the next frame, never inside the call that
// scheduled it. Awaitables: WaitSeconds (resumes on the first frame on which the time since
// the step was started, or since its previous wait ended, is at least the delay, and never
// on the frame that wait began on, so a wait of 0 s or less waits one frame), NextFrame (the
// frame after the one the step runs on) and WaitUntil (tested once per frame). Whoever starts
// a step with start() holds a handle that ends it; spawn() starts one that runs to its end.
// Destroying the scheduler kills every pending step.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/callback.h"
#include "platform/coroutine.h"

namespace platform {

class Step {
 public:
  struct promise_type {
    double clock = 0;             // the time from which the next WaitSeconds counts
    long clockFrame = 0;          // the frame that time belongs to: no wait is over within it
    long frame = 0;               // the frame the step is running on
    double wakeAt = 0;            // pending wait: resume at or after this time...
    long afterFrame = 0;          // ...on a frame later than this one
    Callback<bool()> until;       // pending WaitUntil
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
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Step::Handle h) const noexcept {
    auto& p = h.promise();
    p.wakeAt = p.clock + seconds;
    p.afterFrame = p.clockFrame;
  }
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Step::Handle h) const noexcept {
    auto& p = h.promise();
    p.wakeAt = p.clock;
    p.afterFrame = p.frame;
  }
  void await_resume() const noexcept {}
};

struct WaitUntil {
  // A constructor, not aggregate initialisation: GCC 12 destroys an aggregate temporary in a
  // co_await expression twice, which frees the condition's captures twice.
  WaitUntil(Callback<bool()> test) : condition(std::move(test)) {}
  Callback<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(Step::Handle h) { h.promise().until = condition; }
  void await_resume() const noexcept {}
};

// A delayed call as a step: `callback` runs once, `seconds` after the step starts.
Step delayedCall(double seconds, Callback<void()> callback);

class Scheduler;

// Owns a started step: cancel() or destroying the handle ends the step before its next
// resumption, without running the rest of it. Move-only; it may outlive the scheduler, and
// then it holds nothing.
class StepHandle {
 public:
  StepHandle() = default;
  StepHandle(StepHandle&& other) noexcept = default;
  StepHandle& operator=(StepHandle&& other) noexcept;
  StepHandle(const StepHandle&) = delete;
  StepHandle& operator=(const StepHandle&) = delete;
  ~StepHandle() { cancel(); }

  // Ends the step now. A step that cancels itself ends at its next wait.
  void cancel();
  // True while the step has not ended and has not been cancelled.
  bool pending() const;

 private:
  friend class Scheduler;
  struct Slot;
  explicit StepHandle(std::weak_ptr<Slot> slot) : slot_(std::move(slot)) {}
  std::weak_ptr<Slot> slot_;
};

class Scheduler {
 public:
  Scheduler();
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Takes a step and runs it from the next frame on, for as long as the handle is held.
  [[nodiscard]] StepHandle start(Step step);
  // Takes a step and runs it from the next frame on, to its end or the scheduler's.
  void spawn(Step step);
  // A delayed call that runs to its end: `callback` runs once, `seconds` after now.
  void invoke(double seconds, Callback<void()> callback);

  // Called by the main loop once per frame with the frame's time: resumes every step whose
  // wait is over. Steps started during this call first run on the next frame.
  void frame(double now);

  double now() const { return now_; }
  // True when no step is pending.
  bool idle() const;
  // The earliest time a pending step may act: now for condition and frame waits and
  // unstarted steps.
  std::optional<double> nextWake() const;

 private:
  using Slot = StepHandle::Slot;
  std::shared_ptr<Slot> add(Step step);
  bool due(const Step::promise_type& p) const;

  double now_ = 0;
  long frame_ = 0;
  std::vector<std::shared_ptr<Slot>> steps_;
};

}  // namespace platform
