// The desktop's mixing: clips added with their volumes, clamped, played out over buffers.
#include "platform/sdl/audio_mix.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using platform::sdl::mixVoices;
using platform::sdl::Voice;
using Samples = std::vector<std::int16_t>;

// Mixes one buffer of `length` samples. `voices` is changed in place, so a second call with the
// same vector plays the stretch that follows.
Samples mixOnce(std::vector<Voice>& voices, std::size_t length) {
  Samples out(length, 12345);  // what the device handed over: anything but silence
  mixVoices(out, voices);
  return out;
}

TEST(AudioMix, TwoClipsAndAVolumeAreAddedAndClampedTo16Bits) {
  const Samples loud{1000, -1000, 30000, -30000, 32767};
  const Samples quiet{600, 600, 12000, -12000};
  std::vector<Voice> voices{{loud, 0, 1.0f}, {quiet, 0, 0.5f}};
  // 1000 + 600 x 0.5 = 1300 and -1000 + 300 = -700. 30000 + 6000 and -30000 - 6000 pass the 16-bit
  // range and stop at its ends. The fifth sample is the longer clip alone.
  EXPECT_EQ(mixOnce(voices, 6), (Samples{1300, -700, 32767, -32768, 32767, 0}))
      << "each sample is the sum scaled by the volumes; past both clips, silence";
  EXPECT_TRUE(voices.empty()) << "clips that played to their end are dropped";
}

TEST(AudioMix, AClipLongerThanTheBufferGoesOnInTheNextOne) {
  const Samples clip{100, 200, 300, 400, 500};
  const Samples click{-50};
  std::vector<Voice> voices{{clip, 0, 1.0f}, {click, 0, 1.0f}};
  // 100 - 50 = 50 while the click sounds, then the clip's 200 alone.
  EXPECT_EQ(mixOnce(voices, 2), (Samples{50, 200}));
  ASSERT_EQ(voices.size(), 1u) << "the one-sample click has played out";
  EXPECT_EQ(voices[0].position, 2u);
  EXPECT_EQ(mixOnce(voices, 2), (Samples{300, 400}));
  // One sample is left of the clip; the rest of the buffer is filled with silence.
  EXPECT_EQ(mixOnce(voices, 2), (Samples{500, 0}));
  EXPECT_TRUE(voices.empty());
  EXPECT_EQ(mixOnce(voices, 3), (Samples{0, 0, 0})) << "nothing playing: the buffer is silent";
}

}  // namespace
