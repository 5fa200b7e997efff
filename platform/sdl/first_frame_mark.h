// Start-up timing for bench/run: when the environment variable SOZ_FIRST_FRAME_MARK is set,
// the moment of the first presented frame goes to standard error as one line,
// "first frame <nanoseconds since the epoch>", so that a script can time exec to first frame.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace platform::sdl {

// Call right after each present; only the first call writes.
inline void markFirstFrame() {
  static bool marked = false;
  if (marked) return;
  marked = true;
  if (std::getenv("SOZ_FIRST_FRAME_MARK") == nullptr) return;
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  std::fprintf(
      stderr, "first frame %lld\n",
      static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
}

}  // namespace platform::sdl
