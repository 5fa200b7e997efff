// The main loop's pass and its press tracker.
#include "platform/frame_loop.h"

#include <algorithm>

namespace platform {

std::optional<double> earliest(std::optional<double> a, std::optional<double> b) {
  if (a && b) return std::min(*a, *b);
  return a ? a : b;
}

FrameLoop::FrameLoop(Engine& engine, AdScreen& ads, AdCloseControl adCloseControl)
    : engine_(engine), ads_(ads), adClose_(adCloseControl) {}

void FrameLoop::pass(double dt, const std::vector<Input>& inputs) {
  // The backend drew after the last pass, and nothing changes the screen between passes.
  drawnGeneration_ = engine_.screenGeneration();
  engine_.frame(dt);
  ads_.update(engine_.now());
  for (const Input& input : inputs) handle(input);
  ads_.update(engine_.now());
  hadInput_ = !inputs.empty();
}

bool FrameLoop::tap(SceneObject& target) {
  if (!engine_.reaches(target)) return false;
  engine_.tap(target);
  return true;
}

void FrameLoop::handle(const Input& input) {
  switch (input.kind) {
    case Input::Kind::Down:
      if (pointer_) break;  // one pointer at a time
      pointer_ = input.pointer;
      pressGeneration_ = drawnGeneration_;
      pressStale_ = lastTap_ && engine_.now() - lastTap_->time < kDoubleTapSeconds &&
                    lastTap_->place.contains(input.x, input.y) &&
                    engine_.screenGeneration() != lastTap_->generation;
      engine_.clearFocus();  // the pointer takes over from the keys: the ring goes
      adKeys_ = false;
      if (ads_.covering()) {
        pressedAdClose_ = onAdClose(input);
        pressed_ = nullptr;
      } else {
        pressed_ = engine_.hitAt(input.x, input.y);
      }
      break;
    case Input::Kind::Up:
      if (pointer_ != input.pointer) break;
      pointer_.reset();
      release(input);
      break;
    case Input::Kind::Cancel:
      if (pointer_ != input.pointer) break;
      pointer_.reset();
      pressed_ = nullptr;
      pressedAdClose_ = false;
      break;
    case Input::Kind::Key:
      pressed_ = nullptr;
      if (ads_.covering()) {
        adKey(input.key);
        break;
      }
      engine_.key(input.key);
      // A key that brought up a full-screen ad leaves the keys on its close control.
      adKeys_ = ads_.covering();
      break;
    case Input::Kind::Focus:
      engine_.focus(input.focus);
      ads_.focus(input.focus);
      break;
  }
}

void FrameLoop::release(const Input& input) {
  const SceneObject* pressed = pressed_;
  const bool pressedAdClose = pressedAdClose_;
  pressed_ = nullptr;
  pressedAdClose_ = false;
  if (ads_.covering()) {
    if (pressedAdClose && onAdClose(input)) ads_.closeOverlay();
    return;
  }
  // A tap is a press and a release on the same control, as on a phone, on the screen the
  // press was aimed at. The held control is only compared, never used: a key or a new scene
  // may have destroyed it since.
  const std::uint64_t generation = engine_.screenGeneration();
  if (pressStale_ || generation != pressGeneration_) return;
  SceneObject* hit = engine_.hitAt(input.x, input.y);
  if (hit == nullptr || hit != pressed) return;
  lastTap_ = LastTap{engine_.now(), hit->worldRect(), generation};
  engine_.tap(*hit);
}

// The close control is the ad's one control: it has the keys' focus, Enter and Space press
// it, and Escape and Back do what it does.
void FrameLoop::adKey(const KeyPress& key) {
  adKeys_ = true;
  switch (key.kind) {
    case KeyPress::Kind::Escape:
    case KeyPress::Kind::Back:
    case KeyPress::Kind::Enter:
    case KeyPress::Kind::Space: ads_.closeOverlay(); break;
    default: break;
  }
}

bool FrameLoop::onAdClose(const Input& input) const {
  return adClose_ != nullptr && adClose_(engine_.screen()).contains(input.x, input.y);
}

bool FrameLoop::busy(std::optional<double> other) const {
  if (hadInput_ || engine_.animating() || ads_.animating()) return true;
  const auto wake = nextWake(other);
  return wake && *wake <= engine_.now();
}

std::optional<double> FrameLoop::nextWake(std::optional<double> other) const {
  std::optional<double> wake = other;
  if (engine_.hasScene()) wake = earliest(wake, engine_.scene().scheduler().nextWake());
  return earliest(wake, ads_.nextWake());
}

}  // namespace platform
