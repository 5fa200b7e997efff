// The software renderer's window surface: populated on a thread, written by the first frame.
#include "platform/sdl/window_pixels.h"

#include <SDL.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace platform::sdl {

WindowPixels::WindowPixels(SDL_Window* window, SDL_Renderer* renderer)
    : window_(window), renderer_(renderer) {
  SDL_RendererInfo info{};
  software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && info.name != nullptr &&
              std::strcmp(info.name, "software") == 0;
  if (!software_) return;
#ifdef MADV_POPULATE_WRITE
  // The renderer made this surface when it was created; asking for it again makes nothing.
  const SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr || surface->pixels == nullptr) return;
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto start = reinterpret_cast<std::uintptr_t>(surface->pixels);
  const std::uintptr_t first = (start + page - 1) / page * page;
  const std::uintptr_t end = (start + static_cast<std::uintptr_t>(surface->pitch) *
                                          static_cast<std::uintptr_t>(surface->h)) /
                             page * page;
  if (end <= first) return;
  // The pages' contents are not touched: the renderer may draw into them meanwhile.
  populating_ = std::thread([first, end] {
    ::madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
  });
#endif
}

WindowPixels::~WindowPixels() { frameShown(); }

void WindowPixels::frameShown() {
  if (populating_.joinable()) populating_.join();
}

bool WindowPixels::put(const Raster32& pixels, const SDL_Rect& at) {
  if (!software_ || at.w != pixels.w || at.h != pixels.h || at.w <= 0 || at.h <= 0) return false;
  // What is queued lands first; the surface is then the one the renderer draws into.
  if (SDL_RenderFlush(renderer_) != 0) return false;
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr || surface->format->format != SDL_PIXELFORMAT_RGB888 ||
      SDL_MUSTLOCK(surface)) {
    return false;
  }
  const SDL_Rect bounds{0, 0, surface->w, surface->h};
  SDL_Rect allowed = bounds;
  SDL_Rect clip{};
  SDL_RenderGetClipRect(renderer_, &clip);
  if (!SDL_RectEmpty(&clip) && !SDL_IntersectRect(&bounds, &clip, &allowed)) return false;
  SDL_Rect inside{};
  if (!SDL_IntersectRect(&at, &allowed, &inside) || !SDL_RectEquals(&inside, &at)) return false;
  const auto rowBytes = static_cast<std::size_t>(at.w) * 4;
  for (int y = 0; y < at.h; ++y) {
    std::memcpy(static_cast<char*>(surface->pixels) +
                    static_cast<std::ptrdiff_t>(at.y + y) * surface->pitch + at.x * 4,
                pixels.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(at.w),
                rowBytes);
  }
  return true;
}

}  // namespace platform::sdl
