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
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  const float distance = outside + std::min(std::max(qx, qy), 0.0f) - r;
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
    auto channel = [this](float premultiplied) {
      return static_cast<std::uint32_t>(std::lround(std::clamp(premultiplied / a, 0.0f, 255.0f)));
    };
    const auto alpha = static_cast<std::uint32_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255));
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
  for (int y = 0; y < h; ++y) {
    const float py = static_cast<float>(y) + 0.5f;
    const float highlight = 0.28f * std::max(0.0f, 1 - py / (0.55f * fh));
    for (int x = 0; x < w; ++x) {
      const float px = static_cast<float>(x) + 0.5f;
      Paint paint;
      if (shaded) {
        paint.over(shadow, coverage(px, py, fw, fh, r) * opacity);
        const float face = coverage(px, py, fw, faceH, faceR);
        paint.over(color, face * opacity);
        paint.over(kWhite, face * highlight);
      } else {
        paint.over(color, coverage(px, py, fw, fh, r) * opacity);
      }
      pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
             static_cast<std::size_t>(x)] = paint.argb();
    }
  }
  return pixels;
}

}  // namespace platform::sdl
