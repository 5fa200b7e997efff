// The random service of every backend: a small, fully specified generator (splitmix64), so
// one seed deals one board on the desktop, in the browser and in the tests.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/services.h"

namespace platform {

class SeededRandom : public Random {
 public:
  // No seed: one from the operating system's entropy, for play that differs every time.
  explicit SeededRandom(std::optional<std::uint64_t> seed);
  int range(int min, int max) override;

 private:
  std::uint64_t state_;
};

}  // namespace platform
