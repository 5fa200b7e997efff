// The page's painter (draw/painter.h) on its Canvas 2D, in logical coordinates inside the
// letterboxed logical screen, rasterised by the browser at the canvas's real pixel
// resolution: rounded fills, SVG sprites (the browser reads SVG itself) and text in DejaVu
// Sans, shaped by the browser.
//
// A frame is recorded as a list of commands, and only the regions where it differs from the
// frame on the canvas are painted again (draw/damage.h): a software canvas costs by the pixel,
// and most of the screen stands still while something moves. Rounded fills and sprites are
// rasterised once at their size at rest and copied pixel for pixel from then on; text is laid
// out once and drawn each time (canvas_library.js).
//
// What it cannot do: a sprite missing from the page's asset list, or not loaded yet, draws
// nothing (the caller draws the flat fill); text drawn before the web font has arrived uses
// a fallback font until the font comes, and then the whole canvas is painted again.
#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/draw/damage.h"
#include "platform/draw/letterbox.h"
#include "platform/draw/painter.h"
#include "platform/widget.h"

namespace platform::web {

class Canvas : public draw::Painter {
 public:
  // The canvas's size in device pixels (the page keeps it at the screen's resolution). The
  // browser clears a canvas it resizes: the next frame is painted whole.
  void resize(int pixelWidth, int pixelHeight);
  const draw::Letterbox& letterbox() const { return box_; }

  // A frame: recorded from begin() on and painted by end().
  void begin();
  void end();

  void pushGroup(float cx, float cy, float scale, float alpha) override;
  void popGroup() override;
  void fill(const Rect& r, Color color, float radius, bool shaded) override;
  // False also when the page's asset list has no such sprite or it is still loading.
  bool sprite(const std::string& path, const Rect& r) override;
  void text(std::string_view utf8, const Rect& r, const draw::TextStyle& style) override;

 private:
  // One recorded drawing, in canvas pixels.
  struct Command {
    enum class Kind : unsigned char { Fill, Sprite, Text };
    Kind kind = Kind::Fill;
    float x = 0, y = 0, w = 0, h = 0;  // where it lands
    int restW = 0, restH = 0;          // its raster's size, the size at rest (fills, sprites)
    float alpha = 1;
    Color color;
    float radius = 0;  // a fill's corners, logical units
    bool shaded = false;
    std::string content;               // the sprite's path, or the text
    float logicalW = 0, logicalH = 0;  // its size at rest, logical units
    float pad = 0, textSize = 0;       // a text's margin round its box, its letters' size
    bool bold = false;
    draw::PixelRect bounds;
    bool operator==(const Command&) const = default;
  };
  // p -> p * k + (tx, ty) from logical coordinates to canvas pixels, and an opacity: the
  // letterbox, then each open group.
  struct Group {
    float k = 1, tx = 0, ty = 0, alpha = 1;
  };
  // The command for drawing over `r` in the current group, or false when it shows nothing.
  bool place(Command::Kind kind, const Rect& r, Command& out) const;
  void paint(const Command& command) const;

  draw::Letterbox box_;
  draw::PixelRect screen_;  // the canvas pixels a frame may touch: all of them
  bool stale_ = true;       // the canvas holds nothing that can be kept
  std::vector<Group> groups_;
  std::vector<Command> frame_;  // being recorded
  std::vector<Command> shown_;  // on the canvas
  // Sprites known to be loaded, by path and size at rest ("Sprites/star@96x96"): a loaded
  // image stays loaded, so the page is asked only until it says yes.
  std::set<std::string> loaded_;
};

}  // namespace platform::web
