// The host-system services of the desktop: URLs open in the user's browser, the debug log
// goes to SDL_Log, random numbers come from a generator seeded by the OS unless a seed is
// given. Multi-touch is recorded only: the input layer follows one pointer at a time anyway.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "platform/services.h"

namespace platform::sdl {

class DesktopSystem : public System {
 public:
  void setMultiTouch(bool enabled) override { multiTouch_ = enabled; }
  void openUrl(const std::string& url) override;
  void log(const std::string& line) override;
  bool isEditor() const override { return false; }
  bool multiTouch() const { return multiTouch_; }

 private:
  bool multiTouch_ = true;
};

class DesktopRandom : public Random {
 public:
  explicit DesktopRandom(std::optional<std::uint64_t> seed);
  int range(int min, int max) override;

 private:
  std::mt19937_64 engine_;
};

}  // namespace platform::sdl
