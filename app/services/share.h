// The share panel's controller: a one-time coin bonus in the preference store, and the
// promotional text sent to a messaging app through the Android share intent.
#pragma once

#include <string>

#include "platform/engine.h"
#include "platform/scheduler.h"
#include "platform/widget.h"

// The engine's Android player class: its static field `currentActivity` is the activity the
// game runs in. Each backend's Android bridge is told this name.
inline constexpr const char* kAndroidPlayerClass = "com.soz.player.GamePlayer";

class Share {
 public:
  // `self` is the share panel: the controller's own object, hidden by both controls.
  Share(platform::Services& services, platform::Scheduler& scheduler, platform::SceneObject& self);

  // ---- Hook called by the scene ------------------------------------------------------------
  // The platform's focus hook: the app gained (true) or lost (false) input focus.
  void OnApplicationFocus(bool focus);

  // ---- Public handlers, bound to the panel's controls by the scene --------------------------
  void Close();
  void ShareText();
  // The share sequence: sends the intent, then waits until the app has focus again.
  platform::Step ShareTextInAnroid();

  // ---- Read-only state, for the driver and the tests ---------------------------------------
  bool focused() const { return isFocus; }
  bool processing() const { return isProcessing; }
  int bonusFlag() const { return give; }
  // Whether the next tap of the share control grants the share bonus, as ShareText decides.
  bool bonusPending() const;
  const platform::SceneObject& panel() const { return self_; }

 private:
  bool CheckIfAppInstalled();
  // Stage 1 of the share sequence on a device; false when a bridge call fails.
  bool sendToMessagingApp();

  bool isFocus = false;
  bool isProcessing = false;
  int give = 1;
  std::string packageName = "com.whatsapp";

  platform::Services& services_;
  platform::Scheduler& scheduler_;
  platform::SceneObject& self_;
};
