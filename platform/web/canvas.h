// The page's painter (draw/painter.h) on its Canvas 2D, in logical coordinates inside the
// letterboxed logical screen, rasterised by the browser at the canvas's real pixel
// resolution: rounded fills, SVG sprites (the browser reads SVG itself) and text in DejaVu
// Sans, shaped by the browser. A group is the context's save() and restore().
//
// What it cannot do: a sprite missing from the page's asset list, or not loaded yet, draws
// nothing (the caller draws the flat fill); text drawn before the web font has arrived uses
// a fallback font until the page asks for a redraw.
#pragma once

#include <string>
#include <string_view>

#include "platform/draw/letterbox.h"
#include "platform/draw/painter.h"
#include "platform/widget.h"

namespace platform::web {

class Canvas : public draw::Painter {
 public:
  // The canvas's size in device pixels (the page keeps it at the screen's resolution).
  void resize(int pixelWidth, int pixelHeight);
  const draw::Letterbox& letterbox() const { return box_; }

  // A frame: clears the canvas (the bars) and clips to the logical screen until end().
  void begin();
  void end();

  void pushGroup(float cx, float cy, float scale, float alpha) override;
  void popGroup() override;
  void fill(const Rect& r, Color color, float radius, bool shaded) override;
  // False also when the page's asset list has no such sprite or it is still loading.
  bool sprite(const std::string& path, const Rect& r) override;
  void text(std::string_view utf8, const Rect& r, const draw::TextStyle& style) override;

 private:
  draw::Letterbox box_;
};

}  // namespace platform::web
