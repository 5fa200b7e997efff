// What the main loop needs of an ad service besides the calls the app makes: time pushed
// in, whether a full-screen ad covers the game, and the player's close control on it.
#pragma once

#include <optional>

namespace platform {

class AdScreen {
 public:
  virtual ~AdScreen() = default;

  // Advances to `now` (seconds of play) and delivers the events that have come due.
  virtual void update(double /*now*/) {}
  // The app gained or lost input focus: time away from it is not play.
  virtual void focus(bool /*hasFocus*/) {}
  // True while a full-screen ad covers the game: the pointer then goes to its close control.
  virtual bool covering() const = 0;
  // The player closed the covering ad.
  virtual void closeOverlay() {}
  // True while what the ad shows changes by itself.
  virtual bool animating() const { return false; }
  // The earliest time at which update() has something to do, if any.
  virtual std::optional<double> nextWake() const { return std::nullopt; }
};

}  // namespace platform
