// SDL2_mixer output, loaded with the first sound, open only while there is sound, muted when
// there is no device.
#include "platform/sdl/mixer_audio.h"

#include <algorithm>
#include <cmath>

namespace platform::sdl {

// The SDL2_mixer functions the output uses, looked up in the library once it is loaded.
struct MixerAudio::Mixer {
  decltype(&Mix_OpenAudio) openAudio = nullptr;
  decltype(&Mix_CloseAudio) closeAudio = nullptr;
  decltype(&Mix_AllocateChannels) allocateChannels = nullptr;
  decltype(&Mix_QuerySpec) querySpec = nullptr;
  decltype(&Mix_LoadWAV_RW) loadWav = nullptr;
  decltype(&Mix_FreeChunk) freeChunk = nullptr;
  decltype(&Mix_PlayChannelTimed) playChannel = nullptr;
  decltype(&Mix_Volume) volume = nullptr;
  decltype(&Mix_HaltChannel) haltChannel = nullptr;
  decltype(&Mix_Playing) playing = nullptr;
};

namespace {

// The library's run-time name; the build links SDL2_mixer's headers only.
constexpr const char* kMixerLibrary = "libSDL2_mixer-2.0.so.0";

template <typename Function>
bool lookUp(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(SDL_LoadFunction(library, name));
  return function != nullptr;
}

// The playing time of a chunk decoded for the open device.
double secondsOf(decltype(&Mix_QuerySpec) querySpec, const Mix_Chunk& chunk) {
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  if (querySpec(&frequency, &format, &channels) == 0 || frequency <= 0 || channels <= 0) {
    return 0;
  }
  const double bytesPerSecond =
      static_cast<double>(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
  return bytesPerSecond > 0 ? chunk.alen / bytesPerSecond : 0;
}

}  // namespace

MixerAudio::MixerAudio(std::string soundsDir) : soundsDir_(std::move(soundsDir)) {}

MixerAudio::~MixerAudio() {
  closeDevice();
  // The library stays loaded: the libraries it brought in may keep threads and handlers.
}

bool MixerAudio::loadMixer() {
  if (mix_) return true;
  void* library = SDL_LoadObject(kMixerLibrary);
  if (library == nullptr) {
    SDL_Log("no sound: %s", SDL_GetError());
    return false;
  }
  auto mix = std::make_unique<Mixer>();
  if (!lookUp(library, "Mix_OpenAudio", mix->openAudio) ||
      !lookUp(library, "Mix_CloseAudio", mix->closeAudio) ||
      !lookUp(library, "Mix_AllocateChannels", mix->allocateChannels) ||
      !lookUp(library, "Mix_QuerySpec", mix->querySpec) ||
      !lookUp(library, "Mix_LoadWAV_RW", mix->loadWav) ||
      !lookUp(library, "Mix_FreeChunk", mix->freeChunk) ||
      !lookUp(library, "Mix_PlayChannelTimed", mix->playChannel) ||
      !lookUp(library, "Mix_Volume", mix->volume) ||
      !lookUp(library, "Mix_HaltChannel", mix->haltChannel) ||
      !lookUp(library, "Mix_Playing", mix->playing)) {
    SDL_Log("no sound: %s", SDL_GetError());
    SDL_UnloadObject(library);
    return false;
  }
  mix_ = std::move(mix);
  return true;
}

bool MixerAudio::openDevice() {
  if (open_ || failed_) return open_;
  if (!loadMixer()) {
    failed_ = true;
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    SDL_Log("no audio: %s", SDL_GetError());
    failed_ = true;
    return false;
  }
  // SDL2_mixer reports its errors through SDL_GetError.
  if (mix_->openAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    SDL_Log("no audio device: %s", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    failed_ = true;
    return false;
  }
  mix_->allocateChannels(8);
  open_ = true;
  return true;
}

void MixerAudio::closeDevice() {
  if (!open_) return;
  mix_->haltChannel(-1);
  for (auto& [name, chunk] : chunks_) mix_->freeChunk(chunk);
  chunks_.clear();
  mix_->closeAudio();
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
    Mix_Chunk* chunk = mix_->loadWav(SDL_RWFromFile(path.c_str(), "rb"), 1);
    if (chunk == nullptr) SDL_Log("sound %s: %s", path.c_str(), SDL_GetError());
    it = chunks_.emplace(clip.name, chunk).first;
  }
  if (it->second == nullptr) return;
  const int channel = mix_->playChannel(-1, it->second, 0, -1);
  if (channel >= 0) {
    mix_->volume(channel,
                 static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    pendingSeconds_ = std::max(pendingSeconds_, secondsOf(mix_->querySpec, *it->second));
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
  if (mix_->playing(-1) > 0) {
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
