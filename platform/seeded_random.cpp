// The seeded generator: splitmix64, reduced to the range by the remainder.
#include "platform/seeded_random.h"

#include <random>

namespace platform {
namespace {

std::uint64_t entropySeed() {
  // random_device yields 32 bits a call: from /dev/urandom on the desktop, from
  // crypto.getRandomValues in the browser.
  std::random_device entropy;
  return (static_cast<std::uint64_t>(entropy()) << 32) | entropy();
}

}  // namespace

SeededRandom::SeededRandom(std::optional<std::uint64_t> seed)
    : state_(seed ? *seed : entropySeed()) {}

int SeededRandom::range(int min, int max) {
  if (max <= min) return min;
  state_ += 0x9E3779B97F4A7C15ull;
  std::uint64_t z = state_;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  return static_cast<int>(min + static_cast<std::int64_t>(z % span));
}

}  // namespace platform
