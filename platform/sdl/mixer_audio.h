// Sound through SDL2_mixer: each clip name maps to assets/sounds/<name>.wav, loaded on first
// use. When no audio device can be opened (no sound card, a headless machine) the output
// stays silent and the game runs as usual.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <string>

#include "platform/services.h"

namespace platform::sdl {

class MixerAudio : public AudioOutput {
 public:
  explicit MixerAudio(std::string soundsDir);
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  void play(const std::string& source, const AudioClip& clip, float volume) override;
  bool open() const { return open_; }

 private:
  std::string soundsDir_;
  bool open_ = false;
  std::map<std::string, Mix_Chunk*> chunks_;  // nullptr: the file could not be loaded
};

}  // namespace platform::sdl
