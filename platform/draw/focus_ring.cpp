// The focus ring's two bands.
#include "platform/draw/focus_ring.h"

namespace platform::draw {
namespace {

constexpr Color kRingLight{255, 255, 255, 255};
constexpr Color kRingDark{20, 18, 36, 255};
constexpr float kRingGap = 2;
constexpr float kRingLightWidth = 3;
constexpr float kRingDarkWidth = 6;

}  // namespace

// Each band is `width` wide, `out` units outside `r`, drawn as four bars.
void drawFocusRing(Painter& painter, const Rect& r) {
  const auto band = [&painter, &r](float out, float width, Color color) {
    const float x = r.x - out - width, y = r.y - out - width;
    const float w = r.w + 2 * (out + width), h = r.h + 2 * (out + width);
    painter.fill({x, y, w, width}, color, 0, false);
    painter.fill({x, y + h - width, w, width}, color, 0, false);
    painter.fill({x, y + width, width, h - 2 * width}, color, 0, false);
    painter.fill({x + w - width, y + width, width, h - 2 * width}, color, 0, false);
  };
  band(kRingGap, kRingLightWidth, kRingLight);
  band(kRingGap + kRingLightWidth, kRingDarkWidth, kRingDark);
}

}  // namespace platform::draw
