// SDL core audio: clips converted once, one device open only while there is sound, silent
// when there is no device.
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>

#include <algorithm>

namespace platform::sdl {
namespace {

// The format the callback mixes in; SDL converts it to the hardware's if that differs.
constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr SDL_AudioFormat kFormat = AUDIO_S16SYS;
constexpr Uint16 kBufferFrames = 1024;

double secondsOf(const std::vector<std::int16_t>& samples) {
  return static_cast<double>(samples.size()) / (kRate * kChannels);
}

// A WAV file's samples converted to the device's format; empty when it cannot be read.
std::vector<std::int16_t> loadClip(const std::string& path) {
  SDL_AudioSpec spec;
  Uint8* wav = nullptr;
  Uint32 length = 0;
  if (SDL_LoadWAV(path.c_str(), &spec, &wav, &length) == nullptr) {
    SDL_Log("sound %s: %s", path.c_str(), SDL_GetError());
    return {};
  }
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, kFormat, kChannels, kRate) <
      0) {
    SDL_Log("sound %s: %s", path.c_str(), SDL_GetError());
    SDL_FreeWAV(wav);
    return {};
  }
  // The conversion works in place in a buffer len_mult times the file's samples.
  const std::size_t room =
      static_cast<std::size_t>(length) * static_cast<std::size_t>(cvt.len_mult);
  std::vector<std::int16_t> samples((room + 1) / sizeof(std::int16_t));
  cvt.buf = reinterpret_cast<Uint8*>(samples.data());
  cvt.len = static_cast<int>(length);
  SDL_memcpy(cvt.buf, wav, length);
  SDL_FreeWAV(wav);
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
    SDL_Log("sound %s: %s", path.c_str(), SDL_GetError());
    return {};
  }
  const int bytes = cvt.needed ? cvt.len_cvt : cvt.len;
  samples.resize(static_cast<std::size_t>(bytes) / sizeof(std::int16_t));
  return samples;
}

}  // namespace

SdlAudio::SdlAudio(std::string soundsDir) : soundsDir_(std::move(soundsDir)) {}

SdlAudio::~SdlAudio() { closeDevice(); }

void SdlAudio::fill(void* self, std::uint8_t* stream, int bytes) {
  std::span<std::int16_t> out(reinterpret_cast<std::int16_t*>(stream),
                              static_cast<std::size_t>(bytes) / sizeof(std::int16_t));
  mixVoices(out, static_cast<SdlAudio*>(self)->voices_);
}

bool SdlAudio::openDevice() {
  if (device_ != 0 || failed_) return device_ != 0;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    SDL_Log("no audio: %s", SDL_GetError());
    failed_ = true;
    return false;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = kRate;
  wanted.format = kFormat;
  wanted.channels = kChannels;
  wanted.samples = kBufferFrames;
  wanted.callback = &SdlAudio::fill;
  wanted.userdata = this;
  // No changes allowed: SDL converts from this format, so the clips need converting once.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (device_ == 0) {
    SDL_Log("no audio device: %s", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    failed_ = true;
    return false;
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudio::closeDevice() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);  // returns once the callback has stopped
  device_ = 0;
  voices_.clear();
  // The subsystem too: some drivers keep a thread of their own while it is initialised.
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  closeAt_.reset();
  pendingSeconds_ = 0;
}

bool SdlAudio::playing() {
  SDL_LockAudioDevice(device_);
  const bool any = !voices_.empty();
  SDL_UnlockAudioDevice(device_);
  return any;
}

const std::vector<std::int16_t>& SdlAudio::samplesOf(const std::string& name) {
  auto it = clips_.find(name);
  if (it == clips_.end())
    it = clips_.emplace(name, loadClip(soundsDir_ + "/" + name + ".wav")).first;
  return it->second;
}

void SdlAudio::play(const std::string&, const AudioClip& clip, float volume) {
  if (clip.name.empty() || volume <= 0 || !openDevice()) return;
  const std::vector<std::int16_t>& samples = samplesOf(clip.name);
  if (samples.empty()) return;
  SDL_LockAudioDevice(device_);
  voices_.push_back({samples, 0, std::min(volume, 1.0f)});
  SDL_UnlockAudioDevice(device_);
  pendingSeconds_ = std::max(pendingSeconds_, secondsOf(samples));
}

void SdlAudio::update(double now) {
  if (device_ == 0) return;
  if (pendingSeconds_ > 0 || !closeAt_) {
    closeAt_ = std::max(closeAt_.value_or(now), now + pendingSeconds_ + kQuietSeconds);
    pendingSeconds_ = 0;
  }
  if (now < *closeAt_) return;
  // The estimate ran short (a late device start): give the sound its time.
  if (playing()) {
    closeAt_ = now + kQuietSeconds;
    return;
  }
  closeDevice();
}

std::optional<double> SdlAudio::nextWake() const {
  if (device_ == 0) return std::nullopt;
  return closeAt_;
}

}  // namespace platform::sdl
