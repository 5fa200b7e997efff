// Browser and log on the desktop.
#include "platform/sdl/desktop_system.h"

#include <SDL.h>

namespace platform::sdl {

bool openInBrowser(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  SDL_Log("cannot open %s: %s", url.c_str(), SDL_GetError());
  return false;
}

// The result can be dropped because openInBrowser() has already logged a failure.
void DesktopSystem::openUrl(const std::string& url) { openInBrowser(url); }

// Passed through "%s" so that a percent sign in the line is printed, not read as a format.
void DesktopSystem::log(const std::string& line) { SDL_Log("%s", line.c_str()); }

}  // namespace platform::sdl
