// The desktop game's options for tests: SDL's offscreen video driver and software renderer
// (no display, no GPU, the same pixels on every run), the built assets, a data directory,
// a raster cache inside the data directory unless another is given, and a window of a
// given size.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "build_settings.h"
#include "platform/sdl/sdl_app.h"

namespace offscreen_desktop {

inline platform::sdl::SdlApp::Options options(const std::string& dataDir, int firstScene, int width,
                                              int height, std::uint64_t seed,
                                              const std::string& assetsDir = SOZ_ASSETS_DIR,
                                              const std::string& cacheDir = "") {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  ::setenv("SDL_RENDER_DRIVER", "software", 1);
  ::setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
  platform::sdl::SdlApp::Options options;
  options.dataDir = dataDir;
  options.assetsDir = assetsDir;
  options.cacheDir = cacheDir.empty() ? dataDir + "/rasters" : cacheDir;  // not the user's
  options.seed = seed;
  options.androidPlayerClass = kAndroidPlayerClass;
  options.firstScene = firstScene;
  options.width = width;
  options.height = height;
  return options;
}

// Queues a key press as SDL delivers one, for the next step of the game to take.
inline void pushKey(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = key;
  event.key.keysym.mod = mod;
  SDL_PushEvent(&event);
}

}  // namespace offscreen_desktop
