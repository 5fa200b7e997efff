// The window's own pixels under SDL's software renderer, which draws straight into the
// window's surface (on X11, memory shared with the X server). Two things for the first frame:
//
// - The surface's memory is fresh, and the first write into each of its pages costs a page
//   fault: about 2.8 ms for a 546 x 972 window on this machine, paid by whatever draws first.
//   A thread populates the pages (madvise MADV_POPULATE_WRITE, which writes nothing) while the
//   first frame is being prepared, so the drawing finds them mapped.
// - An opaque raster whose pixels are already those the renderer would put there can be
//   written into the surface directly, without a texture made for it first (the first frame's
//   backdrop, whose kept pixels are read from disk while SDL starts).
//
// Under any other renderer there is no such surface: nothing is populated and put() declines.
#pragma once

#include <thread>

#include "platform/sdl/raster_cache.h"

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Rect;

namespace platform::sdl {

class WindowPixels {
 public:
  // Starts populating the surface when `renderer` is the software renderer of `window`.
  WindowPixels(SDL_Window* window, SDL_Renderer* renderer);
  ~WindowPixels();
  WindowPixels(const WindowPixels&) = delete;
  WindowPixels& operator=(const WindowPixels&) = delete;

  // Writes `pixels` (opaque, 0xFFRRGGBB) into the window at `at`, which must be their size and
  // lie inside the renderer's clip rectangle, after what the renderer has queued so far; false,
  // with nothing written, when that cannot be done (another renderer, another pixel format).
  bool put(const Raster32& pixels, const SDL_Rect& at);
  // After the first present: the population has done its work.
  void frameShown();

 private:
  SDL_Window* window_;
  SDL_Renderer* renderer_;
  bool software_ = false;
  std::thread populating_;
};

}  // namespace platform::sdl
