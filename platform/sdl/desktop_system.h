// The host-system services of the desktop: random numbers come from a generator seeded by
// the OS unless a seed is given, URLs open in the user's browser, the debug log goes to
// SDL_Log. Multi-touch is not switched: the input layer follows one pointer at a time anyway.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "platform/host_system.h"

namespace platform::sdl {

// Opens `url` in the user's browser (SDL_OpenURL); false, with the reason logged, when it
// cannot.
bool openInBrowser(const std::string& url);

class DesktopRandom : public Random {
 public:
  explicit DesktopRandom(std::optional<std::uint64_t> seed);
  int range(int min, int max) override;

 private:
  std::mt19937_64 engine_;
};

class DesktopSystem : public HostSystem {
 public:
  void openUrl(const std::string& url) override;
  void log(const std::string& line) override;
};

}  // namespace platform::sdl
