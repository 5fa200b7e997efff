// Where a shared text goes on this platform: the simulated Android device hands the text of a
// share intent to a share target, which each backend fills in with its own way of sharing (the
// headless one scripts it, the desktop opens a page and fills the clipboard, the browser opens
// its share sheet or a page).
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// The text of a share intent: the chooser's title, the subject and body extras, and the
// Android package it is addressed to.
struct SharedText {
  std::string title;
  std::string subject;
  std::string body;
  std::string package;
  bool operator==(const SharedText&) const = default;
};

enum class ShareResult {
  Refused,  // nothing was handed over
  Offered,  // a share sheet or the messaging app's page was opened
  Copied,   // the page was asked for, and the body is on the clipboard for the player to paste
};

class ShareTarget {
 public:
  virtual ~ShareTarget() = default;

  // The Android packages a text can be handed to here, in the order the package manager
  // lists them. Asked afresh at every installed-packages query.
  virtual std::vector<std::string> packages() = 0;

  // Hands the text over, on the main loop; the result is also kept for takeResult().
  ShareResult share(const SharedText& text) {
    last_ = handOver(text);
    return *last_;
  }
  // The result of the last hand-over, once: nothing when there was none since the last call.
  // The scene that tells the player what happened reads it.
  std::optional<ShareResult> takeResult() { return std::exchange(last_, std::nullopt); }

 protected:
  virtual ShareResult handOver(const SharedText& text) = 0;

 private:
  std::optional<ShareResult> last_;
};

}  // namespace platform
