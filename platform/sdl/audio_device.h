// The sound device that SdlAudio plays through: SDL's core audio in the game
// (sdl_audio_device.h), a fake in tests that pulls a buffer from it on every frame. The device
// plays kDeviceRate frames a second of kDeviceChannels interleaved signed 16-bit samples.
#pragma once

#include <cstdint>
#include <span>

namespace platform::sdl {

constexpr int kDeviceRate = 44100;
constexpr int kDeviceChannels = 2;

class AudioDevice {
 public:
  // What an open device pulls its buffers from.
  class Feed {
   public:
    // Writes the whole of `out`, the next buffer to be played (silence where nothing plays).
    // Called on the device's own thread, with the device locked.
    virtual void fill(std::span<std::int16_t> out) = 0;

   protected:
    ~Feed() = default;
  };

  virtual ~AudioDevice() = default;
  // Starts playing what `feed` fills. False when there is no device: it stays closed.
  virtual bool open(Feed& feed) = 0;
  // Stops playing; returns once fill() will not be called again. Nothing when closed.
  virtual void close() = 0;
  // Between lock() and unlock() fill() does not run, so what it reads may be changed.
  virtual void lock() = 0;
  virtual void unlock() = 0;
};

}  // namespace platform::sdl
