// Drawing primitives on the page's Canvas 2D, in logical coordinates inside the letterboxed
// logical screen, rasterised by the browser at the canvas's real pixel resolution: rounded
// fills, SVG sprites (the browser reads SVG itself) and text in DejaVu Sans, shaped by the
// browser. Grouped scale and opacity let animations move whole subtrees.
//
// What it cannot do: a sprite missing from the page's asset list, or not loaded yet, draws
// nothing (the caller draws the flat fill); text drawn before the web font has arrived uses
// a fallback font until the page asks for a redraw.
#pragma once

#include <string>
#include <string_view>

#include "platform/sdl/letterbox.h"
#include "platform/widget.h"

namespace platform::web {

struct TextStyle {
  float size = 36;
  Color color;
  bool bold = false;
};

class Canvas {
 public:
  // The canvas's size in device pixels (the page keeps it at the screen's resolution).
  // The letterbox is the desktop's: the same code places the logical screen in both.
  void resize(int pixelWidth, int pixelHeight);
  const sdl::Letterbox& letterbox() const { return box_; }

  // A frame: clears the canvas (the bars) and clips to the logical screen until end().
  void begin();
  void end();

  // Until the matching pop(): everything drawn is scaled by `scale` about (cx, cy) and its
  // opacity multiplied by `alpha`.
  void push(float cx, float cy, float scale, float alpha);
  void pop();

  // A fill with rounded corners; `shaded` adds a darker lower edge and a soft top highlight,
  // the look of a raised button.
  void fill(const Rect& r, Color color, float radius, bool shaded);
  // The sprite at `path`; false when the page has no such sprite or it is still loading.
  bool sprite(const std::string& path, const Rect& r);
  // Text centred in `r`, wrapped at spaces and shrunk until it fits.
  void text(std::string_view utf8, const Rect& r, const TextStyle& style);

 private:
  sdl::Letterbox box_;
};

}  // namespace platform::web
