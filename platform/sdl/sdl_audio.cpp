// The desktop's sound: clips converted once, the device open from a sound until a quiet spell
// after it by the loop's clock, silent when there is no device.
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>

#include <algorithm>

namespace platform::sdl {
namespace {

double secondsOf(const std::vector<std::int16_t>& samples) {
  return static_cast<double>(samples.size()) / (kDeviceRate * kDeviceChannels);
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
  if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS,
                        kDeviceChannels, kDeviceRate) < 0) {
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

SdlAudio::SdlAudio(std::string soundsDir, std::unique_ptr<AudioDevice> device)
    : soundsDir_(std::move(soundsDir)), device_(std::move(device)) {}

SdlAudio::~SdlAudio() { closeDevice(); }

void SdlAudio::fill(std::span<std::int16_t> out) { mixVoices(out, voices_); }

bool SdlAudio::openDevice() {
  if (!open_ && !failed_) {
    open_ = device_->open(*this);
    failed_ = !open_;
  }
  return open_;
}

void SdlAudio::closeDevice() {
  if (!open_) return;
  device_->close();
  open_ = false;
  // What had not played by then is dropped: its time on the clock is over.
  voices_.clear();
  closeAt_.reset();
  pendingSeconds_ = 0;
}

const std::vector<std::int16_t>& SdlAudio::samplesOf(const std::string& name) {
  auto it = clips_.find(name);
  if (it == clips_.end())
    it = clips_.emplace(name, loadClip(soundsDir_ + "/" + name + ".wav")).first;
  return it->second;
}

void SdlAudio::play(const std::string&, const AudioClip& clip, float volume) {
  if (clip.name.empty() || volume <= 0 || failed_) return;
  const std::vector<std::int16_t>& samples = samplesOf(clip.name);
  if (samples.empty() || !openDevice()) return;
  device_->lock();
  voices_.push_back({samples, 0, std::min(volume, 1.0f)});
  device_->unlock();
  pendingSeconds_ = std::max(pendingSeconds_, secondsOf(samples));
}

void SdlAudio::update(double now) {
  if (!open_) return;
  if (pendingSeconds_ > 0) {
    closeAt_ = std::max(closeAt_.value_or(now), now + pendingSeconds_ + kQuietSeconds);
    pendingSeconds_ = 0;
  }
  if (closeAt_ && now >= *closeAt_) closeDevice();
}

std::optional<double> SdlAudio::nextWake() const {
  if (!open_) return std::nullopt;
  return closeAt_;
}

}  // namespace platform::sdl
