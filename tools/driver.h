// The scripted driver: runs the game on the headless backend and carries out one text
// command at a time, as a player (or the outside world) would.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/headless/headless.h"

class Driver {
 public:
  // Throws std::runtime_error when another game holds the data folder.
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
};
