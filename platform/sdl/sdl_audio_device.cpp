// SDL's default audio output, opened and closed with its subsystem.
#include "platform/sdl/sdl_audio_device.h"

#include <SDL.h>

#include <span>

namespace platform::sdl {
namespace {

constexpr Uint16 kBufferFrames = 1024;

}  // namespace

void SdlAudioDevice::callback(void* feed, std::uint8_t* stream, int bytes) {
  static_cast<Feed*>(feed)->fill(std::span<std::int16_t>(
      reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(bytes) / sizeof(std::int16_t)));
}

bool SdlAudioDevice::open(Feed& feed) {
  if (id_ != 0) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    SDL_Log("no audio: %s", SDL_GetError());
    return false;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = kDeviceRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = kDeviceChannels;
  wanted.samples = kBufferFrames;
  wanted.callback = &SdlAudioDevice::callback;
  wanted.userdata = &feed;
  // No changes allowed: SDL converts from this format, so the clips need converting once.
  id_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (id_ == 0) {
    SDL_Log("no audio device: %s", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  SDL_PauseAudioDevice(id_, 0);
  return true;
}

void SdlAudioDevice::close() {
  if (id_ == 0) return;
  SDL_CloseAudioDevice(id_);  // returns once the callback has stopped
  id_ = 0;
  // The subsystem too: some drivers keep a thread of their own while it is initialised.
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::lock() { SDL_LockAudioDevice(id_); }

void SdlAudioDevice::unlock() { SDL_UnlockAudioDevice(id_); }

}  // namespace platform::sdl
