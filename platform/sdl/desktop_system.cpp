// Browser, log and random numbers on the desktop.
#include "platform/sdl/desktop_system.h"

#include <SDL.h>

namespace platform::sdl {

bool openInBrowser(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  SDL_Log("cannot open %s: %s", url.c_str(), SDL_GetError());
  return false;
}

void DesktopSystem::openUrl(const std::string& url) { openInBrowser(url); }

void DesktopSystem::log(const std::string& line) { SDL_Log("%s", line.c_str()); }

DesktopRandom::DesktopRandom(std::optional<std::uint64_t> seed)
    : engine_(seed ? *seed : std::random_device{}()) {}

int DesktopRandom::range(int min, int max) {
  if (max <= min) return min;
  return std::uniform_int_distribution<int>(min, max - 1)(engine_);
}

}  // namespace platform::sdl
