// Sound on SDL's core audio: each clip name maps to assets/sounds/<name>.wav, read with
// SDL_LoadWAV and converted once to the device's format on first use; one device, whose
// callback mixes the playing clips (audio_mix.h). The device is open only while there is
// sound: it opens when a clip starts and closes once everything has played out and a short
// quiet spell has passed, because an open device, even a silent one, wakes the process (and
// the sound server) for every buffer. When there is no device (no sound card, a headless
// machine) the output stays silent and the game runs as usual.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdl/audio_mix.h"
#include "platform/services.h"

namespace platform::sdl {

class SdlAudio : public AudioOutput {
 public:
  // How long the device stays open after the last sound has played out, so that a run of
  // taps does not reopen it for every click.
  static constexpr double kQuietSeconds = 3.0;

  explicit SdlAudio(std::string soundsDir);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  void play(const std::string& source, const AudioClip& clip, float volume) override;

  // Called by the main loop with its clock (seconds): closes the device once it has been
  // quiet for kQuietSeconds.
  void update(double now);
  // When update() next has something to do; nullopt while the device is closed.
  std::optional<double> nextWake() const;
  bool open() const { return device_ != 0; }

 private:
  // SDL's audio callback, on the audio thread with the device locked: mixes one buffer.
  static void fill(void* self, std::uint8_t* stream, int bytes);
  bool openDevice();
  void closeDevice();
  bool playing();
  // The clip's samples in the device's format; empty when the file cannot be read.
  const std::vector<std::int16_t>& samplesOf(const std::string& name);

  std::string soundsDir_;
  std::uint32_t device_ = 0;  // the open SDL_AudioDeviceID; 0 while closed
  bool failed_ = false;       // no audio device: do not try again for every sound
  // Seconds of sound started since the last update(), and when the device may close.
  double pendingSeconds_ = 0;
  std::optional<double> closeAt_;
  // Kept from one opening of the device to the next: the device's format is always the same.
  std::map<std::string, std::vector<std::int16_t>> clips_;
  std::vector<Voice> voices_;  // shared with fill(): touched only with the device locked
};

}  // namespace platform::sdl
