// Rounded fills rasterised directly, with anti-aliased edges: a flat rounded rectangle, or a
// shaded one (a darker lower edge under the face and a soft highlight across its top half).
// No SDL here: the pixels go into whatever surface the caller makes of them.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/widget.h"

namespace platform::sdl {

// w x h pixels, row by row, each 0xAARRGGBB with straight (not premultiplied) alpha.
// `radius` is in pixels and is limited to half the shorter side.
std::vector<std::uint32_t> roundedFill(int w, int h, Color color, float radius, bool shaded);

}  // namespace platform::sdl
