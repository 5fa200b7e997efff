// SDL2_mixer output, muted when there is no device.
#include "platform/sdl/mixer_audio.h"

#include <algorithm>
#include <cmath>

namespace platform::sdl {

MixerAudio::MixerAudio(std::string soundsDir) : soundsDir_(std::move(soundsDir)) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    SDL_Log("no audio: %s", SDL_GetError());
    return;
  }
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    SDL_Log("no audio device: %s", Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  Mix_AllocateChannels(8);
  open_ = true;
}

MixerAudio::~MixerAudio() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  for (auto& [name, chunk] : chunks_) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudio::play(const std::string&, const AudioClip& clip, float volume) {
  if (!open_ || clip.name.empty() || volume <= 0) return;
  auto it = chunks_.find(clip.name);
  if (it == chunks_.end()) {
    const std::string path = soundsDir_ + "/" + clip.name + ".wav";
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (chunk == nullptr) SDL_Log("sound %s: %s", path.c_str(), Mix_GetError());
    it = chunks_.emplace(clip.name, chunk).first;
  }
  if (it->second == nullptr) return;
  const int channel = Mix_PlayChannel(-1, it->second, 0);
  if (channel >= 0) {
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  }
}

}  // namespace platform::sdl
