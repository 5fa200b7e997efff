// The size the game draws at in a window of any size. Rasters are made at the drawing's
// pixel size, so an enormous window would ask for rasters as large as it: beyond a bound on
// each side, the game draws at the window's size divided by a whole factor and the renderer
// scales the drawing up by it. No SDL here.
#pragma once

#include <algorithm>

namespace platform::sdl {

// Longer sides are drawn smaller and scaled up. A 4096 x 4096 drawing holds its rasters in a
// few tens of MiB; every screen up to 4K is drawn at its own pixels.
inline constexpr int kMaxDrawSide = 4096;

struct DrawSize {
  int w = 1, h = 1;  // the drawing, each side at most the bound and at least 1
  int factor = 1;    // drawn pixels to window pixels; w * factor and h * factor cover the window
};

// The drawing for a renderer output of `outputW` x `outputH` pixels.
constexpr DrawSize drawSize(int outputW, int outputH, int maxSide = kMaxDrawSide) {
  const int w = std::max(outputW, 1), h = std::max(outputH, 1), bound = std::max(maxSide, 1);
  const int longest = std::max(w, h);
  const int factor = (longest + bound - 1) / bound;
  return {(w + factor - 1) / factor, (h + factor - 1) / factor, factor};
}

}  // namespace platform::sdl
