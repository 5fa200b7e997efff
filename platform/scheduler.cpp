// The scheduler of delayed steps and the handles that end them.
#include "platform/scheduler.h"

#include <algorithm>
#include <exception>

namespace platform {
namespace {
// Frame times are sums of fixed steps; a delay counts as over within this margin of it.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

// A started step, shared by the scheduler that resumes it and the handle that may end it.
struct StepHandle::Slot {
  Step step;
  bool running = false;    // being resumed right now: it cannot be destroyed yet
  bool cancelled = false;  // cancelled while running: destroyed when it next suspends
};

void Step::promise_type::unhandled_exception() { std::terminate(); }

Step& Step::operator=(Step&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = nullptr;
  }
  return *this;
}

Step::~Step() {
  if (handle_) handle_.destroy();
}

Step delayedCall(double seconds, Callback<void()> callback) {
  co_await WaitSeconds{seconds};
  callback();
}

StepHandle& StepHandle::operator=(StepHandle&& other) noexcept {
  if (this != &other) {
    cancel();
    slot_ = std::move(other.slot_);
  }
  return *this;
}

void StepHandle::cancel() {
  auto slot = slot_.lock();
  slot_.reset();
  if (!slot) return;
  if (slot->running) {
    slot->cancelled = true;
  } else {
    slot->step = Step();  // its frame, and what it holds, go at once
  }
}

bool StepHandle::pending() const {
  auto slot = slot_.lock();
  return slot && !slot->cancelled && !slot->step.done();
}

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

std::shared_ptr<Scheduler::Slot> Scheduler::add(Step step) {
  if (step.done()) return nullptr;
  auto& p = step.handle_.promise();
  p.clock = now_;
  p.clockFrame = frame_;
  p.started = false;
  auto slot = std::make_shared<Slot>();
  slot->step = std::move(step);
  steps_.push_back(slot);
  return slot;
}

StepHandle Scheduler::start(Step step) { return StepHandle(add(std::move(step))); }

void Scheduler::spawn(Step step) { add(std::move(step)); }

void Scheduler::invoke(double seconds, Callback<void()> callback) {
  spawn(delayedCall(seconds, std::move(callback)));
}

bool Scheduler::due(const Step::promise_type& p) const {
  if (!p.started) return true;
  if (p.until) return p.until();
  return frame_ > p.afterFrame && now_ + kTimeEpsilon >= p.wakeAt;
}

void Scheduler::frame(double now) {
  now_ = now;
  ++frame_;
  // Only the steps that exist now run in this frame; a step started by one of them waits.
  const std::size_t count = steps_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Slot& slot = *steps_[i];  // on the heap: stays put while resumed steps start others
    // Resume until the step waits for something that is not yet due, or ends.
    while (!slot.step.done()) {
      auto h = slot.step.handle_;
      auto& p = h.promise();
      if (!due(p)) break;
      if (p.started) {
        p.clock = now_;
        p.clockFrame = frame_;
      }
      p.started = true;
      p.until = nullptr;
      p.frame = frame_;
      slot.running = true;
      h.resume();
      slot.running = false;
      if (slot.cancelled) {
        slot.step = Step();
        break;
      }
      // A new condition wait was just tested by co_await; its next test is next frame's.
      if (p.until) break;
    }
  }
  steps_.erase(std::remove_if(steps_.begin(), steps_.end(),
                              [](const auto& slot) { return slot->step.done(); }),
               steps_.end());
}

bool Scheduler::idle() const {
  return std::all_of(steps_.begin(), steps_.end(),
                     [](const auto& slot) { return slot->step.done(); });
}

std::optional<double> Scheduler::nextWake() const {
  std::optional<double> earliest;
  for (const auto& slot : steps_) {
    if (slot->step.done()) continue;  // cancelled since the last frame
    const auto& p = slot->step.handle_.promise();
    const double at = (!p.started || p.until) ? now_ : p.wakeAt;
    if (!earliest || at < *earliest) earliest = at;
  }
  return earliest;
}

}  // namespace platform
