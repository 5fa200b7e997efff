// When the desktop's sound device is open. An open device wakes the process for every buffer,
// even in silence, so it is open only from a sound until a quiet spell after the sound's end,
// by the loop's clock. The device here is a fake that the test pulls buffers from, frame by
// frame, at whatever pace a row asks for: a real device may lag far behind a clock that a
// test steps faster than real time, and that must not keep it open.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdl/audio_device.h"
#include "platform/sdl/sdl_audio.h"
#include "temp_dir.h"

namespace {

using platform::AudioClip;
using platform::sdl::AudioDevice;
using platform::sdl::kDeviceRate;
using platform::sdl::SdlAudio;

constexpr int kFramesPerSecond = 60;
constexpr double kClipSeconds = 0.25;  // the length of the test's sound
constexpr std::int16_t kClipLevel = 8000;

// The loop's clock on frame n, and the first frame on which it reads at least `seconds`.
double clockAt(int frame) { return static_cast<double>(frame) / kFramesPerSecond; }
int firstFrameAt(double seconds) {
  return static_cast<int>(std::ceil(seconds * kFramesPerSecond - 1e-6));
}

// A mono 16-bit WAV file at the device's rate: `seconds` of one constant level.
void writeWav(const std::string& path, double seconds) {
  const auto frames = static_cast<std::uint32_t>(std::lround(seconds * kDeviceRate));
  std::string bytes;
  const auto le = [&bytes](std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i) bytes += static_cast<char>(value >> (8 * i) & 0xFF);
  };
  bytes += "RIFF";
  le(36 + frames * 2, 4);
  bytes += "WAVEfmt ";
  le(16, 4);
  le(1, 2);  // PCM
  le(1, 2);  // one channel
  le(kDeviceRate, 4);
  le(kDeviceRate * 2, 4);  // bytes a second
  le(2, 2);                // bytes a frame
  le(16, 2);               // bits a sample
  bytes += "data";
  le(frames * 2, 4);
  for (std::uint32_t i = 0; i < frames; ++i) le(static_cast<std::uint16_t>(kClipLevel), 2);
  std::ofstream(path, std::ios::binary) << bytes;
}

// A device the test pulls buffers from, as SDL's audio thread would; it can also be absent.
class FakeDevice : public AudioDevice {
 public:
  explicit FakeDevice(bool present = true) : present_(present) {}

  bool open(Feed& feed) override {
    ++openings;
    if (present_) feed_ = &feed;
    return present_;
  }
  void close() override { feed_ = nullptr; }
  void lock() override {
    EXPECT_FALSE(locked_) << "locked twice";
    locked_ = true;
  }
  void unlock() override {
    EXPECT_TRUE(locked_) << "unlocked without a lock";
    locked_ = false;
  }

  // One buffer of `frames` stereo frames, pulled from the feed while open; empty if closed.
  std::vector<std::int16_t> pull(int frames) {
    if (feed_ == nullptr) return {};
    EXPECT_FALSE(locked_) << "the feed was left locked";
    std::vector<std::int16_t> buffer(static_cast<std::size_t>(frames) * 2, 12345);
    feed_->fill(buffer);
    return buffer;
  }

  int openings = 0;

 private:
  bool present_;
  Feed* feed_ = nullptr;
  bool locked_ = false;
};

// SdlAudio on a fake device, the test's sound in a scratch directory.
struct FakeOutput {
  explicit FakeOutput(bool present = true) {
    writeWav(dir.file("tap.wav"), kClipSeconds);
    auto fake = std::make_unique<FakeDevice>(present);
    device = fake.get();
    audio = std::make_unique<SdlAudio>(dir.path(), std::move(fake));
  }

  game_fixture::TempDir dir;
  FakeDevice* device = nullptr;
  std::unique_ptr<SdlAudio> audio;
};

// A timeline of the loop's frames: on some a sound starts; after each listed frame the device
// is open until a given time on the loop's clock, or closed.
struct Moment {
  int frame;
  bool sound;                    // the sound starts on this frame
  std::optional<double> closes;  // when the device closes; nullopt: it is closed
  const char* what;
};

TEST(SoundDevice, ItIsOpenFromASoundUntilAQuietSpellAfterItsEndByTheClockAlone) {
  const double quiet = SdlAudio::kQuietSeconds;
  const double firstEnd = 1 + kClipSeconds + quiet;  // a sound at 1 s
  const double secondEnd = 7 + kClipSeconds + quiet;
  const double thirdEnd = 8 + kClipSeconds + quiet;
  const std::vector<Moment> timeline = {
      {30, false, std::nullopt, "nothing has played yet"},
      {60, true, firstEnd, "a sound opens it"},
      {firstFrameAt(firstEnd) - 1, false, firstEnd, "the last frame of the quiet spell"},
      {firstFrameAt(firstEnd), false, std::nullopt, "the quiet spell is over"},
      {420, true, secondEnd, "the next sound opens it again"},
      {480, true, thirdEnd, "a second sound within the spell starts it again"},
      {firstFrameAt(secondEnd), false, thirdEnd, "the first sound's spell is over"},
      {firstFrameAt(thirdEnd) - 1, false, thirdEnd, "the last frame of the second's"},
      {firstFrameAt(thirdEnd), false, std::nullopt, "the second's quiet spell is over"},
  };
  // Stereo frames pulled from the device on each of the loop's frames.
  for (const int pace : {kDeviceRate / kFramesPerSecond, 15, 0}) {
    SCOPED_TRACE("the device plays " + std::to_string(pace) + " frames a frame");
    FakeOutput fixture;
    int frame = 0;
    for (const Moment& moment : timeline) {
      SCOPED_TRACE(std::string(moment.what) + ", frame " + std::to_string(moment.frame));
      for (; frame <= moment.frame; ++frame) {
        fixture.device->pull(pace);
        if (frame == moment.frame && moment.sound) {
          fixture.audio->play("letter", AudioClip{"tap"}, 1.0f);
        }
        fixture.audio->update(clockAt(frame));
      }
      EXPECT_EQ(fixture.audio->open(), moment.closes.has_value());
      EXPECT_EQ(fixture.audio->nextWake(), moment.closes) << "when the loop wakes to close it";
    }
    EXPECT_EQ(fixture.device->openings, 2) << "once for each run of sounds";
  }
}

TEST(SoundDevice, ASoundPlaysAtItsVolumeToItsEndThenTheBuffersAreSilent) {
  FakeOutput out;
  out.audio->play("letter", AudioClip{"tap"}, 0.5f);
  out.audio->update(0);
  const int frames = static_cast<int>(std::lround(kClipSeconds * kDeviceRate));
  const std::vector<std::int16_t> sound = out.device->pull(frames);
  ASSERT_EQ(sound.size(), static_cast<std::size_t>(frames) * 2);
  for (const std::int16_t sample : sound) ASSERT_NEAR(sample, kClipLevel / 2, 2);
  for (const std::int16_t sample : out.device->pull(64)) ASSERT_EQ(sample, 0);
}

TEST(SoundDevice, ASilentOrMissingSoundLeavesItClosed) {
  FakeOutput out;
  out.audio->play("letter", AudioClip{"tap"}, 0.0f);
  out.audio->play("letter", AudioClip{"no such sound"}, 1.0f);
  out.audio->play("letter", AudioClip{}, 1.0f);
  out.audio->update(0);
  EXPECT_FALSE(out.audio->open());
  EXPECT_EQ(out.audio->nextWake(), std::nullopt);
  EXPECT_EQ(out.device->openings, 0);
}

TEST(SoundDevice, WithoutOneTheGamePlaysSilentAndTriesOnlyOnce) {
  FakeOutput out(false);
  for (int frame = 0; frame < 3; ++frame) {
    out.audio->play("letter", AudioClip{"tap"}, 1.0f);
    out.audio->update(clockAt(frame));
  }
  EXPECT_FALSE(out.audio->open());
  EXPECT_EQ(out.audio->nextWake(), std::nullopt) << "nothing to wake the loop for";
  EXPECT_EQ(out.device->openings, 1);
}

}  // namespace
