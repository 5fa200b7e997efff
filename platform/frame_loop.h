// One pass of the main loop, written once for every backend. A pass advances the clock
// first (the scene's frame: delayed steps, per-frame hooks, animations), then lets the ads
// deliver what came due, then handles the pass's input in its order, then delivers the ad
// events that input raised. Time comes before input so that input after an idle gap starts
// its delays from the end of the gap, not from its beginning.
//
// Pointers go through one press tracker: a press and a release on the same control is a
// tap, resolved once per event and handed to the engine; one pointer is followed at a time,
// from its press until it is lifted or cancelled; a key drops a held press, since the key
// may take away the control under it; a press ends the keyboard focus; while a full-screen ad
// covers the game, a press and a release on its close control close it and nothing beneath is
// reached, and the keys act on that control alone (Escape and Back close the ad as it does). A press is aimed at the screen last drawn: when the scene or its modal panels changed
// since that drawing, by the time the press is released, it taps nothing. The second press of a
// double tap (begun within kDoubleTapSeconds of a tap, on that tap's control's place, after the tap
// changed the screen) belongs to the gesture the player began before the change: it taps nothing
// either, so it never lands on what replaced the control the player meant.
//
// A backend translates its events into Input, draws after each pass and sleeps while
// busy() is false, until nextWake() or the next event.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/ad_screen.h"
#include "platform/engine.h"
#include "platform/widget.h"

namespace platform {

// An input event in the loop's own vocabulary; positions are logical coordinates.
struct Input {
  enum class Kind { Down, Up, Cancel, Key, Focus };
  Kind kind = Kind::Down;
  std::int64_t pointer = 0;  // which pointer (a finger, the mouse) for Down, Up and Cancel
  float x = 0, y = 0;
  KeyPress key{};
  bool focus = false;  // for Kind::Focus: the app gained (true) or lost input focus

  static Input down(std::int64_t pointer, float x, float y) { return {Kind::Down, pointer, x, y}; }
  static Input up(std::int64_t pointer, float x, float y) { return {Kind::Up, pointer, x, y}; }
  static Input cancel(std::int64_t pointer) { return {Kind::Cancel, pointer}; }
  static Input keyPress(const KeyPress& key) { return {Kind::Key, 0, 0, 0, key}; }
  static Input focusChange(bool hasFocus) { return {Kind::Focus, 0, 0, 0, {}, hasFocus}; }
};

// The longest gap between the two taps of a double tap, in seconds.
inline constexpr double kDoubleTapSeconds = 0.3;

// The earlier of two optional times.
std::optional<double> earliest(std::optional<double> a, std::optional<double> b);

// Where the close control of a covering ad is on a logical screen of that size.
using AdCloseControl = Rect (*)(ScreenSize);

class FrameLoop {
 public:
  // `adCloseControl`: where the close control of a covering ad is, in logical coordinates;
  // nullptr where ads are closed otherwise (the headless backend's script).
  FrameLoop(Engine& engine, AdScreen& ads, AdCloseControl adCloseControl);

  // One pass: `dt` seconds pass, then `inputs` are handled in order.
  void pass(double dt, const std::vector<Input>& inputs);

  // A tap on `target` as a player's tap at its centre would make it, between passes; true
  // when such a tap reaches it, false, doing nothing, otherwise.
  bool tap(SceneObject& target);

  // Whether the loop must run again at the next display frame: the last pass had input, an
  // animation plays, or something is due now. `other`: a backend's own next wake-up (the
  // desktop's audio device), counted with the scene's and the ads'.
  bool busy(std::optional<double> other = std::nullopt) const;
  // The earliest time (the engine's clock) at which a pass has something to do, if any.
  std::optional<double> nextWake(std::optional<double> other = std::nullopt) const;

  // The control under the pointer held down, or nullptr; the renderer sinks it.
  const SceneObject* pressed() const { return pressed_; }
  // Whether a covering ad's close control shows the keys' focus: a key brought the ad up or
  // was pressed on it since the last press of a pointer.
  bool adCloseFocused() const { return adKeys_ && ads_.covering(); }

 private:
  void handle(const Input& input);
  void release(const Input& input);
  bool onAdClose(const Input& input) const;
  void adKey(const KeyPress& key);

  Engine& engine_;
  AdScreen& ads_;
  AdCloseControl adClose_;
  bool hadInput_ = false;
  std::optional<std::int64_t> pointer_;  // the one pointer followed
  const SceneObject* pressed_ = nullptr;
  bool pressedAdClose_ = false;
  bool adKeys_ = false;  // the keys were last used, on or into a covering ad
  std::uint64_t drawnGeneration_ = 0;  // the engine's screen generation as last drawn
  std::uint64_t pressGeneration_ = 0;  // the one the held press was aimed at
  bool pressStale_ = false;            // the held press is the second of a double tap
  struct LastTap {
    double time;
    Rect place;  // where the tapped control was
    std::uint64_t generation;
  };
  std::optional<LastTap> lastTap_;
};

}  // namespace platform
