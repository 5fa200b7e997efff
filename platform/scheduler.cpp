// The scheduler of delayed steps.
#include "platform/scheduler.h"

#include <algorithm>
#include <exception>

namespace platform {
namespace {
// Frame times are sums of fixed steps; a delay counts as over within this margin of it.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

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

void Scheduler::start(Step step) {
  if (step.done()) return;
  auto& p = step.handle_.promise();
  p.clock = now_;
  p.started = false;
  steps_.push_back(std::move(step));
}

void Scheduler::invoke(float seconds, std::function<void()> callback) {
  start(delayedCall(seconds, std::move(callback)));
}

Step Scheduler::delayedCall(float seconds, std::function<void()> callback) {
  co_await WaitSeconds{seconds};
  callback();
}

bool Scheduler::due(const Step::promise_type& p) const {
  if (!p.started) return true;
  if (p.until) return p.until();
  return now_ + kTimeEpsilon >= p.wakeAt;
}

void Scheduler::frame(double now) {
  now_ = now;
  // Only the steps that exist now run in this frame; a step started by one of them waits.
  const std::size_t count = steps_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Resume until the step waits for something that is not yet due, or ends.
    while (!steps_[i].done()) {
      auto h = steps_[i].handle_;
      auto& p = h.promise();
      if (!due(p)) break;
      if (p.started) p.clock = now_;
      p.started = true;
      p.until = nullptr;
      p.wakeAt = now_;
      h.resume();
      // A new condition wait was just tested by co_await; its next test is next frame's.
      if (p.until) break;
    }
  }
  steps_.erase(std::remove_if(steps_.begin(), steps_.end(), [](const Step& s) { return s.done(); }),
               steps_.end());
}

std::optional<double> Scheduler::nextWake() const {
  std::optional<double> earliest;
  for (const auto& step : steps_) {
    const auto& p = step.handle_.promise();
    const double at = (!p.started || p.until) ? now_ : p.wakeAt;
    if (!earliest || at < *earliest) earliest = at;
  }
  return earliest;
}

}  // namespace platform
