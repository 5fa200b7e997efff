// Pixel rectangles and the merging of changed regions.
#include "platform/draw/damage.h"

#include <cmath>

namespace platform::draw {
namespace {

// Past this many separate regions, one clip of their bounding box is cheaper to paint.
constexpr std::size_t kMaxRegions = 8;
// Regions covering more than this share of the screen are painted as the whole screen.
constexpr double kWholeScreenShare = 0.6;

}  // namespace

PixelRect PixelRect::united(const PixelRect& o) const {
  if (empty()) return o;
  if (o.empty()) return *this;
  return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

PixelRect PixelRect::intersected(const PixelRect& o) const {
  const PixelRect r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
  return r.empty() ? PixelRect{} : r;
}

PixelRect touchedPixels(float x, float y, float w, float h) {
  // One pixel more on each side: antialiasing reaches into the pixel an edge touches, and a
  // raster copied at whole pixels lands up to half a pixel from where it was asked to.
  return {static_cast<int>(std::floor(x)) - 1, static_cast<int>(std::floor(y)) - 1,
          static_cast<int>(std::ceil(x + w)) + 1, static_cast<int>(std::ceil(y + h)) + 1};
}

std::vector<PixelRect> mergeRegions(std::vector<PixelRect> regions, const PixelRect& screen) {
  std::vector<PixelRect> merged;
  for (const PixelRect& region : regions) {
    PixelRect r = region.intersected(screen);
    if (r.empty()) continue;
    // Whatever the new region overlaps is taken into it, and the grown region checked again.
    for (bool grew = true; grew;) {
      grew = false;
      for (auto it = merged.begin(); it != merged.end(); ++it) {
        if (it->intersects(r)) {
          r = r.united(*it);
          merged.erase(it);
          grew = true;
          break;
        }
      }
    }
    merged.push_back(r);
  }
  long long area = 0;
  PixelRect all;
  for (const PixelRect& r : merged) {
    area += r.area();
    all = all.united(r);
  }
  if (static_cast<double>(area) > kWholeScreenShare * static_cast<double>(screen.area())) {
    return {screen};
  }
  if (merged.size() > kMaxRegions) return {all};
  return merged;
}

}  // namespace platform::draw
