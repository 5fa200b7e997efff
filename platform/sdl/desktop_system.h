// The host-system services of the desktop: URLs open in the user's browser, the debug log
// goes to SDL_Log. Multi-touch is not switched: the input layer follows one pointer at a
// time anyway. LIMITATIONS: SDL2 reaches no screen reader, so announcements are dropped.
#pragma once

#include <string>

#include "platform/host_system.h"

namespace platform::sdl {

// Opens `url` in the user's browser (SDL_OpenURL); false, with the reason logged, when it
// cannot.
bool openInBrowser(const std::string& url);

class DesktopSystem : public HostSystem {
 public:
  void openUrl(const std::string& url) override;
  void log(const std::string& line) override;
};

}  // namespace platform::sdl
