// SDL's core audio as the sound device: the default output in the device's format (SDL
// converts to the hardware's where that differs), with the audio subsystem initialised only
// while the device is open.
#pragma once

#include <cstdint>

#include "platform/sdl/audio_device.h"

namespace platform::sdl {

class SdlAudioDevice final : public AudioDevice {
 public:
  SdlAudioDevice() = default;
  ~SdlAudioDevice() override { close(); }
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  bool open(Feed& feed) override;
  void close() override;
  void lock() override;
  void unlock() override;

 private:
  // SDL's audio callback, on its audio thread with the device locked.
  static void callback(void* feed, std::uint8_t* stream, int bytes);

  std::uint32_t id_ = 0;  // the open SDL_AudioDeviceID; 0 while closed
};

}  // namespace platform::sdl
