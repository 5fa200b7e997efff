// The mapping between a screen's pixels and the logical screen of its shape (portrait
// 720 x 1280, or landscape 1280 x 720 when wider than tall): the largest scale that fits,
// centred, with bars on the two free sides. The desktop window and the page's canvas place
// the logical screen with the same mapping.
#pragma once

#include <algorithm>

#include "platform/widget.h"

namespace platform::draw {

struct Letterbox {
  float scale = 1;
  float offsetX = 0;
  float offsetY = 0;
  ScreenSize screen;

  static Letterbox fit(int pixelWidth, int pixelHeight) {
    const ScreenSize screen = screenFor(pixelWidth, pixelHeight);
    const float w = static_cast<float>(std::max(pixelWidth, 1));
    const float h = static_cast<float>(std::max(pixelHeight, 1));
    const float s = std::min(w / screen.w, h / screen.h);
    return {s, (w - screen.w * s) / 2, (h - screen.h * s) / 2, screen};
  }
  // A screen pixel in logical coordinates; points in the bars fall outside the screen.
  float logicalX(float px) const { return (px - offsetX) / scale; }
  float logicalY(float py) const { return (py - offsetY) / scale; }
  float pixelX(float x) const { return offsetX + x * scale; }
  float pixelY(float y) const { return offsetY + y * scale; }
  // The whole window in logical coordinates: the screen and the bars beside it.
  Rect window() const {
    return {-offsetX / scale, -offsetY / scale, screen.w + 2 * offsetX / scale,
            screen.h + 2 * offsetY / scale};
  }
  bool operator==(const Letterbox&) const = default;
};

struct WindowSize {
  int w = 0, h = 0;
  bool operator==(const WindowSize&) const = default;
};

// A desktop window's first size on a work area of that many pixels: the shape of the logical
// screen the area's own shape takes (landscape on a landscape monitor), as large as fits nine
// tenths of the area, and never larger than the logical screen itself.
inline WindowSize firstWindowSize(int areaWidth, int areaHeight) {
  const ScreenSize screen = screenFor(areaWidth, areaHeight);
  const float fit = std::min({1.0f, 0.9f * static_cast<float>(areaWidth) / screen.w,
                              0.9f * static_cast<float>(areaHeight) / screen.h});
  return {std::max(1, static_cast<int>(screen.w * fit)), std::max(1, static_cast<int>(screen.h * fit))};
}

}  // namespace platform::draw
