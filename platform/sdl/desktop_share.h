// Sharing on the desktop, which has no share sheet: the messaging app's click-to-chat page
// opens in the user's browser with the text filled in, and the text goes on the clipboard as
// well, to paste wherever the player likes.
//
// LIMITATIONS: only the click-to-chat messaging app is reached; whether the browser really
// showed the page is not known (SDL_OpenURL only reports that it asked for it).
#pragma once

#include <string>
#include <vector>

#include "platform/share_target.h"

namespace platform::sdl {

class DesktopShare : public ShareTarget {
 public:
  std::vector<std::string> packages() override;

 protected:
  // Copied when the clipboard took the body, Offered when only the page was asked for.
  ShareResult handOver(const SharedText& text) override;
};

}  // namespace platform::sdl
