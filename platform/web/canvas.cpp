// The frame recorded as commands, compared with the one on the canvas, and the changed regions
// painted through the page's drawing functions (canvas_library.js).
#include "platform/web/canvas.h"

#include <algorithm>
#include <cmath>

// canvas_library.js; coordinates in canvas pixels.
extern "C" {
// True once since the canvas lost what it showed (the web font arrived, the context was
// restored).
int soz_canvas_take_stale();
// Opens a frame's painting, clipped to `count` rectangles of four ints each (x0, y0, x1, y1),
// or the whole canvas when there are none: fills them with the bars' colour.
void soz_canvas_open(const int* rects, int count);
void soz_canvas_close();
void soz_canvas_fill(float x, float y, float w, float h, int restW, int restH, float logicalW,
                     float logicalH, float radius, int shaded, int r, int g, int b, int a,
                     float alpha);
// 1 when the sprite can be drawn at restW x restH; starts its loading when it has not begun.
int soz_canvas_sprite_ready(const char* path, int restW, int restH);
void soz_canvas_sprite(const char* path, float x, float y, float w, float h, int restW, int restH,
                       float alpha);
void soz_canvas_text(const char* utf8, float x, float y, float w, float h, float logicalW,
                     float logicalH, float pad, float size, int bold, int r, int g, int b, int a,
                     float alpha);
}

namespace platform::web {
namespace {

// Room round a text's box for letters that reach past it.
constexpr float kTextPad = 0.25f;

int restPixels(float logical, float scale) {
  return std::max(1, static_cast<int>(std::lround(logical * scale)));
}

}  // namespace

void Canvas::resize(int pixelWidth, int pixelHeight) {
  box_ = draw::Letterbox::fit(pixelWidth, pixelHeight);
  // The backdrops cover the bars too (draw/backdrop.h): the whole canvas is drawn on.
  screen_ = {0, 0, pixelWidth, pixelHeight};
  stale_ = true;
  loaded_.clear();  // the sizes at rest have changed
}

void Canvas::begin() {
  groups_.assign(1, {box_.scale, box_.offsetX, box_.offsetY, 1});
  frame_.clear();
}

void Canvas::end() {
  if (soz_canvas_take_stale() != 0) stale_ = true;
  std::vector<draw::PixelRect> regions;
  if (!stale_) {
    regions = draw::changedRegions(shown_, frame_, screen_);
    if (regions.empty()) {
      shown_.swap(frame_);
      return;
    }
  }
  std::vector<int> corners;
  for (const draw::PixelRect& r : regions) corners.insert(corners.end(), {r.x0, r.y0, r.x1, r.y1});
  soz_canvas_open(corners.data(), static_cast<int>(regions.size()));
  for (const Command& command : frame_) {
    const bool touches =
        stale_ || std::any_of(regions.begin(), regions.end(), [&](const draw::PixelRect& r) {
          return r.intersects(command.bounds);
        });
    if (touches) paint(command);
  }
  soz_canvas_close();
  stale_ = false;
  shown_.swap(frame_);
}

void Canvas::pushGroup(float cx, float cy, float scale, float alpha) {
  const Group& g = groups_.back();
  groups_.push_back(
      {g.k * scale, g.k * cx * (1 - scale) + g.tx, g.k * cy * (1 - scale) + g.ty, g.alpha * alpha});
}

void Canvas::popGroup() {
  if (groups_.size() > 1) groups_.pop_back();
}

bool Canvas::place(Command::Kind kind, const Rect& r, Command& out) const {
  const Group& g = groups_.back();
  out.kind = kind;
  out.x = r.x * g.k + g.tx;
  out.y = r.y * g.k + g.ty;
  out.w = r.w * g.k;
  out.h = r.h * g.k;
  out.restW = restPixels(r.w, box_.scale);
  out.restH = restPixels(r.h, box_.scale);
  out.logicalW = r.w;
  out.logicalH = r.h;
  out.alpha = g.alpha;
  out.bounds = draw::touchedPixels(out.x, out.y, out.w, out.h);
  return out.w > 0 && out.h > 0 && out.alpha > 0 && out.bounds.intersects(screen_);
}

void Canvas::fill(const Rect& r, Color color, float radius, bool shaded) {
  Command c;
  if (!place(Command::Kind::Fill, r, c) || color.a == 0) return;
  c.color = color;
  c.radius = radius;
  c.shaded = shaded;
  frame_.push_back(std::move(c));
}

bool Canvas::sprite(const std::string& path, const Rect& r) {
  Command c;
  const bool shows = place(Command::Kind::Sprite, r, c);
  std::string loadedKey = path + '@' + std::to_string(c.restW) + 'x' + std::to_string(c.restH);
  if (!loaded_.contains(loadedKey)) {
    if (soz_canvas_sprite_ready(path.c_str(), c.restW, c.restH) == 0) return false;
    loaded_.insert(std::move(loadedKey));
  }
  if (shows) {
    c.content = path;
    frame_.push_back(std::move(c));
  }
  return true;
}

void Canvas::text(std::string_view utf8, const Rect& r, const draw::TextStyle& style) {
  const float pad = style.size * kTextPad;
  Command c;
  if (!place(Command::Kind::Text, {r.x - pad, r.y - pad, r.w + 2 * pad, r.h + 2 * pad}, c) ||
      style.color.a == 0) {
    return;
  }
  c.content = std::string(utf8);
  c.pad = pad;
  c.textSize = style.size;
  c.bold = style.bold;
  c.color = style.color;
  frame_.push_back(std::move(c));
}

void Canvas::paint(const Command& c) const {
  switch (c.kind) {
    case Command::Kind::Fill:
      soz_canvas_fill(c.x, c.y, c.w, c.h, c.restW, c.restH, c.logicalW, c.logicalH, c.radius,
                      c.shaded ? 1 : 0, c.color.r, c.color.g, c.color.b, c.color.a, c.alpha);
      break;
    case Command::Kind::Sprite:
      soz_canvas_sprite(c.content.c_str(), c.x, c.y, c.w, c.h, c.restW, c.restH, c.alpha);
      break;
    case Command::Kind::Text:
      soz_canvas_text(c.content.c_str(), c.x, c.y, c.w, c.h, c.logicalW, c.logicalH, c.pad,
                      c.textSize, c.bold ? 1 : 0, c.color.r, c.color.g, c.color.b, c.color.a,
                      c.alpha);
      break;
  }
}

}  // namespace platform::web
