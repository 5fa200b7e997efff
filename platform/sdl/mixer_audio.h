// Sound through SDL2_mixer: each clip name maps to assets/sounds/<name>.wav, loaded on first
// use. The audio device is open only while there is sound: it opens when a clip starts and
// closes once everything has played out and a short quiet spell has passed, because an open
// device, even a silent one, wakes the process (and the sound server) for every buffer.
// SDL2_mixer itself is loaded with the first sound: it and the decoders it links would
// otherwise be loaded and relocated before the first frame. When the library or a device is
// missing (no sound card, a headless machine) the output stays silent and the game runs as
// usual.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/services.h"

namespace platform::sdl {

class MixerAudio : public AudioOutput {
 public:
  // How long the device stays open after the last sound has played out, so that a run of
  // taps does not reopen it for every click.
  static constexpr double kQuietSeconds = 3.0;

  explicit MixerAudio(std::string soundsDir);
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  void play(const std::string& source, const AudioClip& clip, float volume) override;

  // Called by the main loop with its clock (seconds): closes the device once it has been
  // quiet for kQuietSeconds.
  void update(double now);
  // When update() next has something to do; nullopt while the device is closed.
  std::optional<double> nextWake() const;
  bool open() const { return open_; }

 private:
  struct Mixer;
  bool loadMixer();
  bool openDevice();
  void closeDevice();

  std::string soundsDir_;
  std::unique_ptr<Mixer> mix_;  // null until the first sound
  bool open_ = false;
  bool failed_ = false;  // no library or no device: do not try again for every sound
  // Seconds of sound started since the last update(), and when the device may close.
  double pendingSeconds_ = 0;
  std::optional<double> closeAt_;
  // Decoded for the device's format, so they live as long as one opening of the device.
  std::map<std::string, Mix_Chunk*> chunks_;  // nullptr: the file could not be loaded
};

}  // namespace platform::sdl
