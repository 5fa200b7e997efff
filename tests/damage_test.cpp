// Painting only what changed between two frames: a screen repainted in the changed regions
// alone must end up exactly as one painted whole, whatever moved, hid, appeared or changed
// order.
#include "platform/draw/damage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

using platform::draw::changedRegions;
using platform::draw::mergeRegions;
using platform::draw::PixelRect;
using platform::draw::touchedPixels;

struct Box {
  int paint = 0;  // what it leaves on a pixel depends on this and on what lies beneath
  PixelRect bounds;
  bool operator==(const Box&) const = default;
};

constexpr int kWidth = 48;
constexpr int kHeight = 36;
const PixelRect kScreen{0, 0, kWidth, kHeight};

// A tiny screen on which a draw's result depends on its order: no two different stackings
// of boxes leave the same pixel.
struct Screen {
  std::vector<long long> pixels = std::vector<long long>(kWidth * kHeight, 0);

  void paint(const std::vector<Box>& frame, const PixelRect& clip) {
    for (int y = clip.y0; y < clip.y1; ++y) {
      for (int x = clip.x0; x < clip.x1; ++x) pixels[y * kWidth + x] = 0;
    }
    for (const Box& box : frame) {
      const PixelRect r = box.bounds.intersected(clip);
      for (int y = r.y0; y < r.y1; ++y) {
        for (int x = r.x0; x < r.x1; ++x) {
          long long& p = pixels[y * kWidth + x];
          p = (p * 131 + box.paint) % 1000000007;
        }
      }
    }
  }
};

// The next frame from the last: a box moves, grows, hides, appears, changes its paint, or two
// boxes swap places in the drawing order; sometimes nothing changes.
std::vector<Box> nextFrame(std::vector<Box> frame, std::mt19937& random) {
  const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  const auto anyBox = [&]() {
    const int x = pick(kWidth + 8) - 8, y = pick(kHeight + 8) - 8;
    return Box{1 + pick(5), {x, y, x + 1 + pick(16), y + 1 + pick(12)}};
  };
  const int changes = pick(4);
  for (int c = 0; c < changes; ++c) {
    const int at = frame.empty() ? 0 : pick(static_cast<int>(frame.size()));
    switch (frame.empty() ? 3 : pick(6)) {
      case 0: {
        const int dx = pick(7) - 3, dy = pick(7) - 3;
        PixelRect& b = frame[at].bounds;
        b = {b.x0 + dx, b.y0 + dy, b.x1 + dx, b.y1 + dy};
        break;
      }
      case 1: frame[at].bounds.x1 += pick(5) - 2; break;
      case 2: frame.erase(frame.begin() + at); break;
      case 3:
        frame.insert(frame.begin() + (frame.empty() ? 0 : pick(static_cast<int>(frame.size()) + 1)),
                     anyBox());
        break;
      case 4: frame[at].paint = 1 + pick(5); break;
      case 5: std::swap(frame[at], frame[pick(static_cast<int>(frame.size()))]); break;
    }
  }
  return frame;
}

TEST(Damage, RepaintingTheChangedRegionsEqualsAWholeRepaint) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    std::vector<Box> shown;
    Screen kept;
    for (int frame = 0; frame < 60; ++frame) {
      SCOPED_TRACE(frame);
      std::vector<Box> next = nextFrame(shown, random);
      for (const PixelRect& region : changedRegions(shown, next, kScreen)) kept.paint(next, region);
      Screen whole;
      whole.paint(next, kScreen);
      ASSERT_EQ(kept.pixels, whole.pixels);
      shown = std::move(next);
    }
  }
}

// Past a few hundred commands between the common start and end, the frames are not matched
// command by command: everything between counts as changed, and the result stays right.
TEST(Damage, LongFramesPastTheMatchingTableRepaintRight) {
  // Many small boxes on the left third; the changes lie far apart in the list, and one box
  // appears on the right.
  std::vector<Box> before;
  for (int i = 0; i < 1200; ++i) {
    const int x = i % 13, y = (i / 13) % 33;
    before.push_back({1 + i % 5, {x, y, x + 3, y + 3}});
  }
  std::vector<Box> after = before;
  after[10].paint = 9;
  after[1100].paint = 9;
  after.insert(after.begin() + 500, Box{7, {30, 10, 40, 20}});
  const std::vector<PixelRect> regions = changedRegions(before, after, kScreen);
  EXPECT_NE(regions, std::vector<PixelRect>{kScreen});
  Screen kept;
  kept.paint(before, kScreen);
  for (const PixelRect& region : regions) kept.paint(after, region);
  Screen whole;
  whole.paint(after, kScreen);
  EXPECT_EQ(kept.pixels, whole.pixels);
}

TEST(Damage, ChangedRegionsOfTypicalFrames) {
  const Box back{1, {0, 0, 48, 36}};
  const Box a{2, {2, 2, 10, 10}};
  const Box b{3, {30, 20, 40, 30}};
  const Box c{4, {6, 6, 14, 14}};
  const Box aMoved{2, {4, 2, 12, 10}};
  struct Case {
    const char* what;
    std::vector<Box> before, after;
    std::vector<PixelRect> regions;
  };
  const std::vector<Case> cases = {
      {"nothing changed", {back, a, b}, {back, a, b}, {}},
      {"a box hidden: where it was", {back, a, b}, {back, b}, {a.bounds}},
      {"a box moved: where it was and where it is, merged",
       {back, a, b},
       {back, aMoved, b},
       {{2, 2, 12, 10}}},
      {"a box shown far from another change: two regions",
       {back, a},
       {back, aMoved, b},
       {{2, 2, 12, 10}, b.bounds}},
      {"two overlapping boxes swap their order", {back, a, c, b}, {back, c, a, b}, {a.bounds}},
      {"the backdrop changed: the whole screen", {back, a}, {{9, back.bounds}, a}, {kScreen}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    EXPECT_EQ(changedRegions(k.before, k.after, kScreen), k.regions);
  }
}

TEST(Damage, MergedRegionsStayOnTheScreenAndFew) {
  const PixelRect screen{0, 0, 100, 100};
  EXPECT_EQ(mergeRegions({{-5, -5, 10, 10}, {95, 90, 120, 99}, {200, 0, 210, 5}}, screen),
            (std::vector<PixelRect>{{0, 0, 10, 10}, {95, 90, 100, 99}}));
  // A region that joins two others takes them both in.
  EXPECT_EQ(mergeRegions({{0, 0, 10, 10}, {20, 0, 30, 10}, {5, 5, 25, 8}}, screen),
            (std::vector<PixelRect>{{0, 0, 30, 10}}));
  std::vector<PixelRect> scattered;
  for (int i = 0; i < 12; ++i) scattered.push_back({i * 8, i * 8, i * 8 + 2, i * 8 + 2});
  EXPECT_EQ(mergeRegions(scattered, screen), (std::vector<PixelRect>{{0, 0, 90, 90}}));
  EXPECT_EQ(mergeRegions({{0, 0, 80, 80}}, screen), (std::vector<PixelRect>{screen}));
}

// The page copies a raster of round(w) x round(h) pixels to (round(x), round(y)) and draws
// anything else antialiased over (x, y, w, h): both stay inside the touched pixels.
TEST(Damage, TouchedPixelsHoldSnappedAndAntialiasedDraws) {
  for (float x = -3.0f; x < 3.0f; x += 0.125f) {
    for (float w = 0.125f; w < 6.0f; w += 0.375f) {
      SCOPED_TRACE(testing::Message() << "x " << x << ", w " << w);
      const PixelRect t = touchedPixels(x, x, w, w);
      const auto round = [](float v) { return static_cast<int>(std::floor(v + 0.5f)); };  // as JS
      EXPECT_LE(t.x0, round(x));
      EXPECT_GE(t.x1, round(x) + round(w));
      EXPECT_LE(t.x0, static_cast<int>(std::floor(x)));
      EXPECT_GE(t.x1, static_cast<int>(std::ceil(x + w)));
      EXPECT_EQ(t.y0, t.x0);
      EXPECT_EQ(t.y1, t.x1);
    }
  }
}

}  // namespace
