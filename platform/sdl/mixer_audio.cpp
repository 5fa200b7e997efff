// SDL2_mixer output, open only while there is sound, muted when there is no device.
#include "platform/sdl/mixer_audio.h"

#include <algorithm>
#include <cmath>

namespace platform::sdl {
namespace {

// The playing time of a chunk decoded for the open device.
double secondsOf(const Mix_Chunk& chunk) {
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&frequency, &format, &channels) == 0 || frequency <= 0 || channels <= 0) {
    return 0;
  }
  const double bytesPerSecond =
      static_cast<double>(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
  return bytesPerSecond > 0 ? chunk.alen / bytesPerSecond : 0;
}

}  // namespace

MixerAudio::MixerAudio(std::string soundsDir) : soundsDir_(std::move(soundsDir)) {}

MixerAudio::~MixerAudio() { closeDevice(); }

bool MixerAudio::openDevice() {
  if (open_ || failed_) return open_;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    SDL_Log("no audio: %s", SDL_GetError());
    failed_ = true;
    return false;
  }
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    SDL_Log("no audio device: %s", Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    failed_ = true;
    return false;
  }
  Mix_AllocateChannels(8);
  open_ = true;
  return true;
}

void MixerAudio::closeDevice() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  for (auto& [name, chunk] : chunks_) Mix_FreeChunk(chunk);
  chunks_.clear();
  Mix_CloseAudio();
  // The subsystem too: some drivers keep a thread of their own while it is initialised.
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  open_ = false;
  closeAt_.reset();
  pendingSeconds_ = 0;
}

void MixerAudio::play(const std::string&, const AudioClip& clip, float volume) {
  if (clip.name.empty() || volume <= 0 || !openDevice()) return;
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
    pendingSeconds_ = std::max(pendingSeconds_, secondsOf(*it->second));
  }
}

void MixerAudio::update(double now) {
  if (!open_) return;
  if (pendingSeconds_ > 0 || !closeAt_) {
    closeAt_ = std::max(closeAt_.value_or(now), now + pendingSeconds_ + kQuietSeconds);
    pendingSeconds_ = 0;
  }
  if (now < *closeAt_) return;
  // The estimate ran short (a late device start): give the sound its time.
  if (Mix_Playing(-1) > 0) {
    closeAt_ = now + kQuietSeconds;
    return;
  }
  closeDevice();
}

std::optional<double> MixerAudio::nextWake() const {
  if (!open_) return std::nullopt;
  return closeAt_;
}

}  // namespace platform::sdl
