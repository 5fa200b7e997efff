// The size the game draws at: the window's own up to the bound, a whole fraction beyond it.
#include "platform/sdl/draw_size.h"

#include <gtest/gtest.h>

namespace {

using platform::sdl::drawSize;
using platform::sdl::kMaxDrawSide;

TEST(DrawSize, AWindowPastTheBoundIsDrawnAtAWholeFractionThatCoversIt) {
  struct Case {
    int w, h;
    int drawW, drawH, factor;
  };
  const Case cases[] = {
      {546, 972, 546, 972, 1},
      {3840, 2160, 3840, 2160, 1},
      {kMaxDrawSide, kMaxDrawSide, kMaxDrawSide, kMaxDrawSide, 1},
      {kMaxDrawSide + 1, 100, 2049, 50, 2},  // rounded up: the drawing covers the window
      {7680, 4320, 3840, 2160, 2},
      {16384, 16384, 4096, 4096, 4},
      {100, 20000, 20, 4000, 5},
      {0, -3, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    const auto d = drawSize(c.w, c.h);
    EXPECT_EQ(d.w, c.drawW);
    EXPECT_EQ(d.h, c.drawH);
    EXPECT_EQ(d.factor, c.factor);
    EXPECT_LE(d.w, kMaxDrawSide);
    EXPECT_LE(d.h, kMaxDrawSide);
  }
}

}  // namespace
