// Sharing from the page: the browser's share sheet (the Web Share API, as on phones) with the
// subject as its title and the body as its text, or, where the browser has none, the messaging
// app's click-to-chat page in a new tab. A share sheet the player closes is no failure.
//
// LIMITATIONS: the share sheet answers later than the hand-over, so a refused share is only
// logged to the console, and a new tab the browser blocks is not known; only the click-to-chat
// messaging app is reached.
#pragma once

#include <string>
#include <vector>

#include "platform/services.h"
#include "platform/share_target.h"

namespace platform::web {

class PageShare : public ShareTarget {
 public:
  // The click-to-chat page opens through `system`, as every URL of the game does.
  explicit PageShare(System& system) : system_(system) {}

  // The click-to-chat messaging app, when the page can share or open a page.
  std::vector<std::string> packages() override;

 protected:
  ShareResult handOver(const SharedText& text) override;

 private:
  System& system_;
};

}  // namespace platform::web
