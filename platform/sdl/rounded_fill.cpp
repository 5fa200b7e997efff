// Coverage from the signed distance to a rounded rectangle, composited layer by layer.
#include "platform/sdl/rounded_fill.h"

#include <algorithm>
#include <cmath>

namespace platform::sdl {
namespace {

// How much of the pixel centred at (px, py) lies inside the rectangle [0, w] x [0, h] with
// corners of radius r: 1 inside, 0 outside, a one-pixel ramp across the edge.
float coverage(float px, float py, float w, float h, float r) {
  const float qx = std::abs(px - w / 2) - (w / 2 - r);
  const float qy = std::abs(py - h / 2) - (h / 2 - r);
  // Beside a straight edge the distance is the nearer edge's; only a corner needs the root.
  const float distance =
      qx <= 0 || qy <= 0 ? std::max(qx, qy) - r : std::sqrt(qx * qx + qy * qy) - r;
  return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

// A premultiplied pixel that layers are painted over.
struct Paint {
  float r = 0, g = 0, b = 0, a = 0;
  void over(Color c, float alpha) {
    const float keep = 1 - alpha;
    r = static_cast<float>(c.r) * alpha + r * keep;
    g = static_cast<float>(c.g) * alpha + g * keep;
    b = static_cast<float>(c.b) * alpha + b * keep;
    a = alpha + a * keep;
  }
  std::uint32_t argb() const {
    if (a <= 0) return 0;
    const float unmultiply = 1 / a;
    auto channel = [unmultiply](float premultiplied) {
      return static_cast<std::uint32_t>(std::clamp(premultiplied * unmultiply, 0.0f, 255.0f) +
                                        0.5f);
    };
    const auto alpha = static_cast<std::uint32_t>(std::clamp(a, 0.0f, 1.0f) * 255 + 0.5f);
    return alpha << 24 | channel(r) << 16 | channel(g) << 8 | channel(b);
  }
};

Color darker(Color c, float f) {
  auto d = [f](std::uint8_t v) { return static_cast<std::uint8_t>(static_cast<float>(v) * f); };
  return {d(c.r), d(c.g), d(c.b), c.a};
}

}  // namespace

std::vector<std::uint32_t> roundedFill(int w, int h, Color color, float radius, bool shaded) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(std::max(w, 0)) *
                                    static_cast<std::size_t>(std::max(h, 0)));
  const float fw = static_cast<float>(w);
  const float fh = static_cast<float>(h);
  const float r = std::clamp(radius, 0.0f, std::min(fw, fh) / 2);
  const float opacity = static_cast<float>(color.a) / 255;
  // Shaded: the face stops `edge` above the bottom, showing the darker fill below it, and a
  // white highlight fades from 28 % at the top to nothing at 55 % of the height.
  const float edge = std::max(2.0f, fh * 0.07f);
  const float faceH = std::max(fh - edge, 0.0f);
  const float faceR = std::min(r, faceH / 2);
  const Color shadow = darker(color, 0.72f);
  constexpr Color kWhite{255, 255, 255, 255};
  auto shade = [&](float px, float py, float highlight) {
    Paint paint;
    if (shaded) {
      paint.over(shadow, coverage(px, py, fw, fh, r) * opacity);
      const float face = coverage(px, py, fw, faceH, faceR);
      paint.over(color, face * opacity);
      paint.over(kWhite, face * highlight);
    } else {
      paint.over(color, coverage(px, py, fw, fh, r) * opacity);
    }
    return paint.argb();
  };
  for (int y = 0; y < h; ++y) {
    const float py = static_cast<float>(y) + 0.5f;
    const float highlight = 0.28f * std::max(0.0f, 1 - py / (0.55f * fh));
    // More than a pixel away from the rounded ends, a row is as it is in its middle.
    const std::uint32_t middle = shade(fw / 2, py, highlight);
    std::uint32_t* row = pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
    for (int x = 0; x < w; ++x) {
      const float px = static_cast<float>(x) + 0.5f;
      row[x] = px >= r + 1 && px <= fw - r - 1 ? middle : shade(px, py, highlight);
    }
  }
  return pixels;
}

}  // namespace platform::sdl
