// The sum that the desktop's audio callback writes: every playing clip scaled by its volume,
// added sample by sample and clamped to 16 bits. Pure, so a test can mix into a buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace platform::sdl {

// One playing clip: its samples in the device's format (interleaved channels), how far it
// has played, and its volume (0..1).
struct Voice {
  std::span<const std::int16_t> samples;
  std::size_t position = 0;
  float volume = 1.0f;
};

// Overwrites `out` with the sum of the voices' next samples (silence where none plays),
// advances each voice by what it gave, and removes the voices that have played to their end.
void mixVoices(std::span<std::int16_t> out, std::vector<Voice>& voices);

}  // namespace platform::sdl
