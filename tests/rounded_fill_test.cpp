// Rounded fills: the face in its colour, the corners cut round and smooth, the shading of a
// shaded fill, and the fill's opacity.
#include "platform/sdl/rounded_fill.h"

#include <gtest/gtest.h>

namespace {

using platform::Color;
using platform::sdl::roundedFill;

struct Argb {
  int a, r, g, b;
};
Argb at(const std::vector<std::uint32_t>& p, int w, int x, int y) {
  const std::uint32_t v = p[static_cast<std::size_t>(y * w + x)];
  return {static_cast<int>(v >> 24), static_cast<int>(v >> 16 & 0xff),
          static_cast<int>(v >> 8 & 0xff), static_cast<int>(v & 0xff)};
}

TEST(RoundedFill, AFlatFillIsItsColourInsideAndRoundAtTheCorners) {
  const Color c{200, 100, 50, 255};
  const int w = 40, h = 20;
  const auto p = roundedFill(w, h, c, 8, false);
  ASSERT_EQ(p.size(), static_cast<std::size_t>(w * h));
  const Argb middle = at(p, w, 20, 10);
  EXPECT_EQ(middle.a, 255);
  EXPECT_EQ(middle.r, 200);
  EXPECT_EQ(middle.g, 100);
  EXPECT_EQ(middle.b, 50);
  EXPECT_EQ(at(p, w, 20, 0).a, 255) << "a straight edge is covered to the border";
  EXPECT_EQ(at(p, w, 0, 10).a, 255);
  for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}}) {
    EXPECT_EQ(at(p, w, x, y).a, 0) << x << ',' << y;
  }
  // Along the diagonal into a corner, coverage rises smoothly, through partial values.
  int partial = 0, last = 0;
  for (int i = 0; i < 8; ++i) {
    const int a = at(p, w, i, i).a;
    EXPECT_GE(a, last);
    last = a;
    if (a > 0 && a < 255) ++partial;
  }
  EXPECT_GE(partial, 1);

  // Half transparent: the colour stays, the alpha halves; a huge radius is a capsule.
  const auto faded = roundedFill(w, h, {200, 100, 50, 128}, 1000, false);
  EXPECT_EQ(at(faded, w, 20, 10).a, 128);
  EXPECT_EQ(at(faded, w, 20, 10).r, 200);
  EXPECT_EQ(at(faded, w, 1, 1).a, 0) << "the capsule's end is round";
  EXPECT_GE(at(faded, w, 0, 10).a, 120);
}

TEST(RoundedFill, AShadedFillHasALightTopAndADarkLowerEdge) {
  const Color c{100, 150, 200, 255};
  const int w = 30, h = 60;
  const auto p = roundedFill(w, h, c, 6, true);
  const Argb top = at(p, w, 15, 2);
  const Argb middle = at(p, w, 15, 40);
  const Argb edge = at(p, w, 15, h - 2);
  EXPECT_GT(top.r, middle.r) << "the highlight";
  EXPECT_EQ(middle.r, 100) << "below the highlight, the face";
  EXPECT_LT(edge.r, middle.r) << "the darker lower edge";
  EXPECT_EQ(edge.a, 255);
  EXPECT_EQ(at(p, w, 0, h - 1).a, 0);
}

}  // namespace
