// The focus ring the tree renderer draws round the focused control, over everything else.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/draw/painter.h"
#include "platform/draw/tree_renderer.h"

namespace {

using platform::Color;
using platform::Rect;
using platform::SceneObject;

// One recorded fill call; its last two arguments are not kept.
struct Fill {
  Rect r;
  Color color;
};

// Fills are kept in call order, which is drawing order, so a later entry lies over an earlier one.
// Groups are ignored, so rectangles stay in the coordinates they were passed in.
struct RecordingPainter : platform::draw::Painter {
  std::vector<Fill> fills;
  void pushGroup(float, float, float, float) override {}
  void popGroup() override {}
  void fill(const Rect& r, Color color, float, bool) override { fills.push_back({r, color}); }
  bool sprite(const std::string&, const Rect&) override { return false; }
  void text(std::string_view, const Rect&, const platform::draw::TextStyle&) override {}
};

// Shared edges still count as inside.
bool inside(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

// Rectangles that merely touch do not overlap: a band starting at x = 300 is clear of a control
// spanning 100 to 300.
bool overlaps(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Two buttons side by side, and a later, larger fill that covers both.
struct Screen {
  // Must stay declared before left and right, since members are initialised in declaration order
  // and button() adds children to root.
  SceneObject root{"root"};
  SceneObject& left = button("left", {100, 100, 200, 100});
  SceneObject& right = button("right", {400, 100, 200, 100});
  Screen() {
    SceneObject& cover = root.addChild("cover");
    // Its width of 720 is also how ringOf recognises the cover among the fills.
    cover.rect = {0, 0, 720, 400};
    cover.image = platform::ImagePart{{}, {10, 200, 10, 255}, 0};
  }
  SceneObject& button(const char* name, Rect rect) {
    SceneObject& b = root.addChild(name);
    b.rect = rect;
    b.image = platform::ImagePart{{}, {200, 10, 10, 255}, 0};
    b.button.emplace();
    return b;
  }
};

// The fills drawn after the cover (the last fill of the tree itself).
std::vector<Fill> ringOf(const SceneObject* focused, Screen& screen) {
  RecordingPainter painter;
  platform::draw::TreeRenderer renderer(painter);
  renderer.draw(screen.root, 0, nullptr, focused);
  std::vector<Fill> after;
  bool coverSeen = false;
  for (const Fill& fill : painter.fills) {
    // Tested before the flag is set, so the cover itself is left out. If the cover were never
    // drawn, the result would be empty.
    if (coverSeen) after.push_back(fill);
    if (fill.r.w == 720) coverSeen = true;
  }
  return after;
}

TEST(FocusRing, ADarkAndALightBandRingTheFocusedControlAboveEverything) {
  Screen screen;
  const Rect control = screen.left.worldRect();
  const std::vector<Fill> ring = ringOf(&screen.left, screen);
  ASSERT_FALSE(ring.empty()) << "the ring comes after the cover that lies over the control";
  // Grows in the loop to the smallest rectangle around all the ring's fills.
  Rect bounds = ring.front().r;
  bool dark = false, light = false;
  for (const Fill& fill : ring) {
    SCOPED_TRACE(std::to_string(fill.r.x) + "," + std::to_string(fill.r.y));
    EXPECT_FALSE(overlaps(fill.r, control)) << "the ring leaves the control itself to be seen";
    // The right and bottom edges are taken before x and y move. With x 100 and w 50, a fill at x
    // 90 and w 20 gives right 150 and a new width of 60; moving x first would lose 10.
    const float right = std::max(bounds.x + bounds.w, fill.r.x + fill.r.w);
    const float bottom = std::max(bounds.y + bounds.h, fill.r.y + fill.r.h);
    bounds.x = std::min(bounds.x, fill.r.x);
    bounds.y = std::min(bounds.y, fill.r.y);
    bounds.w = right - bounds.x;
    bounds.h = bottom - bounds.y;
    // The button and cover colours each sum to 220, between the two thresholds, so neither could
    // pass for a dark or a light band.
    const int lightness = fill.color.r + fill.color.g + fill.color.b;
    dark = dark || lightness < 150;
    light = light || lightness > 600;
  }
  EXPECT_TRUE(dark && light) << "readable on light and dark backgrounds";
  // Fills along one side only would give bounds that leave the control out.
  EXPECT_TRUE(inside(control, bounds));
  // The right button starts at x = 400, so the ring may reach at most 100 beyond the control's
  // edge at 300.
  EXPECT_FALSE(overlaps(bounds, screen.right.worldRect())) << "only the focused control is ringed";
}

TEST(FocusRing, NoRingWithoutAFocusedControlOnScreen) {
  Screen screen;
  EXPECT_TRUE(ringOf(nullptr, screen).empty());
  // The hidden control is still passed as focused, so the renderer itself has to notice that it is
  // inactive.
  screen.left.active = false;
  EXPECT_TRUE(ringOf(&screen.left, screen).empty()) << "a hidden control shows no ring";
}

}  // namespace
