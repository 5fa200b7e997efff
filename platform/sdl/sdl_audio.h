// Sound on the desktop: each clip name maps to assets/sounds/<name>.wav, read with
// SDL_LoadWAV and converted once to the device's format on first use; one device
// (audio_device.h), which pulls its buffers from the playing clips (audio_mix.h). The device
// is open only while there is sound: it opens when a clip starts and closes a short quiet
// spell after the clip's end, because an open device, even a silent one, wakes the process
// (and the sound server) for every buffer. When the close is due is decided by the loop's
// clock alone, never by how far the device has played. When there is no device (no sound
// card, a headless machine) the output stays silent and the game runs as usual.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdl/audio_device.h"
#include "platform/sdl/audio_mix.h"
#include "platform/sdl/sdl_audio_device.h"
#include "platform/services.h"

namespace platform::sdl {

class SdlAudio : public AudioOutput, private AudioDevice::Feed {
 public:
  // How long the device stays open after the last sound has ended, so that a run of taps
  // does not reopen it for every click.
  static constexpr double kQuietSeconds = 3.0;

  explicit SdlAudio(std::string soundsDir,
                    std::unique_ptr<AudioDevice> device = std::make_unique<SdlAudioDevice>());
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  void play(const std::string& source, const AudioClip& clip, float volume) override;

  // Called by the main loop after each frame with its clock (seconds): the sounds played in
  // the frame started at `now`, and the device closes on the first call at or after the end
  // of the last of them plus kQuietSeconds.
  void update(double now);
  // When update() next has something to do; nullopt while the device is closed.
  std::optional<double> nextWake() const;
  bool open() const { return open_; }

 private:
  void fill(std::span<std::int16_t> out) override;
  bool openDevice();
  void closeDevice();
  // The clip's samples in the device's format; empty when the file cannot be read.
  const std::vector<std::int16_t>& samplesOf(const std::string& name);

  std::string soundsDir_;
  std::unique_ptr<AudioDevice> device_;
  bool open_ = false;
  bool failed_ = false;  // no audio device: do not try again for every sound
  // The longest sound started since the last update(), and when the device closes.
  double pendingSeconds_ = 0;
  std::optional<double> closeAt_;
  // Kept from one opening of the device to the next: the device's format is always the same.
  std::map<std::string, std::vector<std::int16_t>> clips_;
  std::vector<Voice> voices_;  // shared with fill(): touched only with the device locked
};

}  // namespace platform::sdl
