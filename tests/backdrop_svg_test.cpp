// A backdrop's SVG split into its gradient and its shapes, and the SVGs that are drawn whole.
#include "platform/sdl/backdrop_svg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::sdl::shapeSvg;
using platform::sdl::splitBackdrop;

// The rectangle is filled from url(#sky), so the gradient passed in must have the id sky. The
// shapes come after the rectangle, which paints them over it.
std::string backdrop(const std::string& gradient, const std::string& shapes) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"720\" height=\"1280\" viewBox=\"0 0 "
         "720 1280\">\n<defs>\n" +
         gradient + "\n</defs>\n<rect width=\"720\" height=\"1280\" fill=\"url(#sky)\"/>\n" +
         shapes + "\n</svg>\n";
}

// Runs straight down the viewBox's full height, so its two stops land on y 0 and y 1280 and no
// padding stops are added.
const std::string kSky =
    "<linearGradient id=\"sky\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1280\" "
    "gradientUnits=\"userSpaceOnUse\"><stop offset=\"0\" stop-color=\"#fcf5e9\"/>"
    "<stop offset=\"1\" stop-color=\"#f0e0c6\"/></linearGradient>";

TEST(BackdropSvg, TheGradientsStopsAndEachShapeCutToItsBounds) {
  const auto parts = splitBackdrop(backdrop(
      kSky,
      "<!-- faint shapes -->\n"
      "<circle cx=\"660\" cy=\"90\" r=\"170\" fill=\"#e8763e\" fill-opacity=\"0.07\"/>\n"
      "<path d=\"M0 1150 Q180 1100 360 1150 T720 1150 L720 1280 L0 1280 Z\" fill=\"#e9d6b8\"/>\n"
      "<path d=\"M100 100 Q150 50 200 100 T300 100 Z\" fill=\"#000000\"/>\n"
      "<rect x=\"10\" y=\"20\" width=\"30\" height=\"40\" fill=\"#000000\"/>\n"
      "<circle cx=\"9\" cy=\"9\" r=\"3\" fill=\"#000000\" transform=\"scale(2)\"/>\n"
      "<circle cx=\"-500\" cy=\"-500\" r=\"3\" fill=\"#000000\"/>"));
  ASSERT_TRUE(parts);
  EXPECT_EQ(parts->width, 720);
  EXPECT_EQ(parts->height, 1280);
  ASSERT_EQ(parts->stops.size(), 2u);
  EXPECT_EQ(parts->stops[0].y, 0);
  EXPECT_EQ(parts->stops[1].y, 1280);
  EXPECT_EQ(parts->stops[0].color.r, 0xfc);
  EXPECT_EQ(parts->stops[1].color.b, 0xc6);

  // The first circle spans x 490 to 830 and y -80 to 260; a pixel wider and clipped to the
  // viewBox, that is x 489 to 720 and y 0 to 261, so 231 by 261. Paths are measured by their
  // control points, not the curve itself: the first path's curve rises only to y 1125, but its
  // control point at 1100 gives a top of 1099. In the second path (150, 50) mirrors about (200,
  // 100) to (250, 150), so y runs 49 to 151.
  struct Want {
    float x, y, w, h;
  };
  // A pixel more on each side, inside the viewBox; a curve's mirrored control point counts
  // (the second path dips to y 150 after its T); a transformed shape is cut to everything; one
  // wholly outside is left out.
  const std::vector<Want> want = {{489, 0, 231, 261},   {0, 1099, 720, 181}, {99, 49, 202, 102},
                                  {9, 19, 32, 42},       {0, 0, 720, 1280}};
  // Six elements go in and five come out, since the circle at (-500, -500) is dropped. Stopping on
  // a mismatch also keeps the loop inside the list.
  ASSERT_EQ(parts->shapes.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    const auto& b = parts->shapes[i].bounds;
    EXPECT_EQ(b.x, want[i].x);
    EXPECT_EQ(b.y, want[i].y);
    EXPECT_EQ(b.w, want[i].w);
    EXPECT_EQ(b.h, want[i].h);
  }
  // A 231 by 261 region drawn at 100 by 50 changes its proportions, so without preserveAspectRatio
  // none it would be letterboxed instead of filling the picture.
  const std::string first = shapeSvg(parts->shapes[0], 100, 50);
  EXPECT_NE(first.find("width=\"100\" height=\"50\" viewBox=\"489 0 231 261\" "
                       "preserveAspectRatio=\"none\""),
            std::string::npos);
  // Opaque: the gradient under it, and every shape before it.
  EXPECT_NE(first.find("<circle cx=\"660\""), std::string::npos);
  EXPECT_NE(first.find("fill=\"url(#sky)\""), std::string::npos);
  // The paths are painted after the circle, so they must not show in its picture; the next shape
  // does carry the circle beneath it.
  EXPECT_EQ(first.find("<path"), std::string::npos);
  EXPECT_NE(parts->shapes[1].body.find("<circle cx=\"660\""), std::string::npos);
}

// The gradient covers y 100 to 1100, so offset 0.5 lands on 100 + 0.5 * 1000 = 600. The added
// stops at 0 and 1280 repeat the nearest end's colour, as SVG's default pad spread does.
TEST(BackdropSvg, AGradientThatStopsShortPadsWithItsEndColours) {
  const auto parts = splitBackdrop(backdrop(
      "<linearGradient id=\"sky\" x1=\"0\" y1=\"100\" x2=\"0\" y2=\"1100\" "
      "gradientUnits=\"userSpaceOnUse\"><stop offset=\"0\" stop-color=\"#000000\"/>"
      "<stop offset=\"0.5\" stop-color=\"#808080\"/><stop offset=\"1\" stop-color=\"#ffffff\"/>"
      "</linearGradient>",
      ""));
  ASSERT_TRUE(parts);
  std::vector<float> ys;
  for (const auto& stop : parts->stops) ys.push_back(stop.y);
  EXPECT_EQ(ys, (std::vector<float>{0, 100, 600, 1100, 1280}));
  EXPECT_EQ(parts->stops.front().color.r, 0);
  EXPECT_EQ(parts->stops.back().color.r, 255);
  EXPECT_TRUE(parts->shapes.empty());
}

TEST(BackdropSvg, AnythingElseIsDrawnWhole) {
  const std::string ok = backdrop(kSky, "");
  // Changes only the first match, in a fresh copy of ok. The text must occur there: a failed find
  // gives npos, and replace then throws std::out_of_range.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string svg = ok;
    svg.replace(svg.find(from), from.size(), to);
    return svg;
  };
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"no gradient", "<svg viewBox=\"0 0 10 10\"><rect width=\"10\" height=\"10\"/></svg>"},
      {"a sideways gradient", replaced("x2=\"0\"", "x2=\"720\"")},
      {"a gradient in the box's units", replaced("userSpaceOnUse", "objectBoundingBox")},
      {"a see-through stop", replaced("stop-color=\"#fcf5e9\"", "stop-color=\"#fcf5e9\" "
                                                                "stop-opacity=\"0.5\"")},
      {"a named colour", replaced("#fcf5e9", "white")},
      {"stops going back", replaced("offset=\"1\"", "offset=\"-1\"")},
      {"a rectangle not covering it", replaced("<rect width=\"720\"", "<rect width=\"700\"")},
      {"a rounded rectangle", replaced("<rect width", "<rect rx=\"4\" width")},
      {"a viewBox not at 0 0", replaced("viewBox=\"0 0", "viewBox=\"5 0")},
      {"a group", replaced("</svg>", "<g><circle r=\"4\"/></g></svg>")},
      {"text after the end", ok + "<circle r=\"4\"/>"},
      {"an unclosed tag", replaced("</svg>", "<circle r=\"4\"")},
      {"", ""},
  };
  // The unedited backdrop has to split, or the refusals below would say nothing about the edits.
  ASSERT_TRUE(splitBackdrop(ok));
  for (const auto& [what, svg] : cases) {
    SCOPED_TRACE(what);
    EXPECT_FALSE(splitBackdrop(svg));
  }
}

}  // namespace
