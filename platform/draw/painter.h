// The drawing interface of the screens: rounded fills, SVG sprites and text in logical
// coordinates (720 x 1280), inside groups that scale about a point and fade what they hold.
// The desktop draws it with SDL textures (sdl/painter.h), the page on its Canvas 2D
// (web/canvas.h); the tree renderer and the ad overlay draw only through it, so both screens
// show the same thing from the same code.
#pragma once

#include <string>
#include <string_view>

#include "platform/widget.h"

namespace platform::draw {

struct TextStyle {
  float size = 36;  // logical units, before any shrinking to fit
  Color color;
  bool bold = false;
};

class Painter {
 public:
  virtual ~Painter() = default;

  // Until the matching popGroup(): everything drawn is scaled by `scale` about (cx, cy) and
  // its opacity multiplied by `alpha`, on top of the groups already open. Groups nest; the
  // frame starts with none open.
  virtual void pushGroup(float cx, float cy, float scale, float alpha) = 0;
  virtual void popGroup() = 0;

  // A fill with rounded corners (radius in logical units); `shaded` adds a darker lower edge
  // and a soft top highlight, the look of a raised button.
  virtual void fill(const Rect& r, Color color, float radius, bool shaded) = 0;
  // The sprite assets/<path>.svg stretched over `r`; false when there is none to draw (missing,
  // unreadable, or in the browser not loaded yet), so that the caller can draw a fill instead.
  virtual bool sprite(const std::string& path, const Rect& r) = 0;
  // Text centred in `r`, wrapped at spaces and shrunk until it fits.
  virtual void text(std::string_view utf8, const Rect& r, const TextStyle& style) = 0;
};

}  // namespace platform::draw
