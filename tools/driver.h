// The scripted driver: runs the game on the headless backend and carries out one text
// command at a time, as a player (or the outside world) would.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/headless/headless.h"

class Driver {
 public:
  Driver(std::string dataDir, std::uint64_t seed);

  struct Result {
    std::string output;  // one line to print, or empty
    std::string error;   // one line for standard error, or empty
  };
  Result execute(const std::string& line);

  platform::headless::Headless& headless() { return *headless_; }

 private:
  Result tap(const std::string& kind, const std::string& argument);
  Result ad(const std::string& format, const std::string& event);
  std::string state();

  std::unique_ptr<platform::headless::Headless> headless_;
  // How much of each record of the running app the last `state` printed: every `state`
  // shows only what happened since the one before.
  struct Seen {
    std::size_t log = 0, audio = 0, urls = 0, intents = 0;
  } seen_;
};
