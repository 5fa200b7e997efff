// Adding the playing clips into one buffer.
#include "platform/sdl/audio_mix.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::sdl {

void mixVoices(std::span<std::int16_t> out, std::vector<Voice>& voices) {
  // Summed in float and clamped once per sample, so two loud clips saturate instead of
  // wrapping round; nothing is allocated, since this runs on the audio thread.
  constexpr float kLow = std::numeric_limits<std::int16_t>::min();
  constexpr float kHigh = std::numeric_limits<std::int16_t>::max();
  for (std::size_t i = 0; i < out.size(); ++i) {
    float sum = 0;
    for (const Voice& voice : voices) {
      const std::size_t at = voice.position + i;
      if (at < voice.samples.size()) sum += static_cast<float>(voice.samples[at]) * voice.volume;
    }
    out[i] = static_cast<std::int16_t>(std::lround(std::clamp(sum, kLow, kHigh)));
  }
  for (Voice& voice : voices) {
    voice.position = std::min(voice.samples.size(), voice.position + out.size());
  }
  std::erase_if(voices, [](const Voice& v) { return v.position >= v.samples.size(); });
}

}  // namespace platform::sdl
