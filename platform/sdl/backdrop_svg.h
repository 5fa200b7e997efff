// A backdrop's SVG split into what the painter draws without a raster of its whole size: a
// rectangle over all of it filled with a vertical linear gradient, drawn as geometry, and the
// shapes over it, each an SVG document of its own cut to the shape's bounds (the gradient and
// the shapes before it included, so that it is opaque), rasterised as a small sprite. No SDL
// here.
//
// The form understood is the one the game's backdrops take: an <svg> with a viewBox at 0 0,
// a <linearGradient> in user space from top to bottom, a <rect> covering the viewBox filled
// with it, then self-closing shapes. A shape whose bounds cannot be told from its attributes
// (a transform, a stroke, a relative or arc path command) is cut to the whole viewBox.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/widget.h"

namespace platform::sdl {

struct BackdropSvg {
  float width = 0, height = 0;  // the viewBox
  struct Stop {
    float y;  // in viewBox units, rising, the first at 0 and the last at `height`
    Color color;
  };
  std::vector<Stop> stops;
  struct Shape {
    std::string body;  // the gradient and the shapes up to this one, as written
    Rect bounds;       // in viewBox units, whole numbers, inside the viewBox
  };
  std::vector<Shape> shapes;
};

// The parts of `svg`; nothing when it is not of the form above.
std::optional<BackdropSvg> splitBackdrop(std::string_view svg);
// The SVG document of `shape` at w x h pixels: its bounds stretched over them, as a stretched
// backdrop stretches it.
std::string shapeSvg(const BackdropSvg::Shape& shape, int w, int h);

}  // namespace platform::sdl
