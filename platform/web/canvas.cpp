// Canvas 2D primitives through EM_JS. The 2D context lives on the JS side as window.sozCtx
// (set by web/page.js); each primitive is one call.
#include "platform/web/canvas.h"

#include <emscripten/emscripten.h>

namespace platform::web {
namespace {

// clang-format off
EM_JS(void, soz_canvas_begin, (float scale, float left, float top, float w, float h), {
  const ctx = window.sozCtx;
  window.sozScale = scale;
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.globalAlpha = 1;
  ctx.fillStyle = "#1c182c";  // the bars, as on the desktop
  ctx.fillRect(0, 0, ctx.canvas.width, ctx.canvas.height);
  ctx.setTransform(scale, 0, 0, scale, left, top);
  ctx.save();
  ctx.beginPath();
  ctx.rect(0, 0, w, h);
  ctx.clip();
});
// clang-format on

// clang-format off
EM_JS(void, soz_canvas_restore, (), { window.sozCtx.restore(); });
// clang-format on

// clang-format off
EM_JS(void, soz_canvas_push, (float cx, float cy, float scale, float alpha), {
  const ctx = window.sozCtx;
  ctx.save();
  ctx.globalAlpha *= alpha;
  ctx.translate(cx, cy);
  ctx.scale(scale, scale);
  ctx.translate(-cx, -cy);
});
// clang-format on

// clang-format off
EM_JS(void, soz_canvas_fill, (float x, float y, float w, float h, float radius, int shaded,
                              int r, int g, int b, int a), {
  const ctx = window.sozCtx;
  const rounded = (top, height) => {
    const rr = Math.max(0, Math.min(radius, w / 2, height / 2));
    ctx.beginPath();
    ctx.moveTo(x + rr, top);
    ctx.arcTo(x + w, top, x + w, top + height, rr);
    ctx.arcTo(x + w, top + height, x, top + height, rr);
    ctx.arcTo(x, top + height, x, top, rr);
    ctx.arcTo(x, top, x + w, top, rr);
    ctx.closePath();
    ctx.fill();
  };
  const rgba = (f) => "rgba(" + Math.floor(r * f) + "," + Math.floor(g * f) + "," +
                      Math.floor(b * f) + "," + (a / 255) + ")";
  if (!shaded) {
    ctx.fillStyle = rgba(1);
    if (radius <= 0) ctx.fillRect(x, y, w, h); else rounded(y, h);
    return;
  }
  const edge = h * 0.07;
  ctx.fillStyle = rgba(0.72);
  rounded(y, h);
  ctx.fillStyle = rgba(1);
  rounded(y, h - edge);
  const gloss = ctx.createLinearGradient(0, y, 0, y + h);
  gloss.addColorStop(0, "rgba(255,255,255,0.28)");
  gloss.addColorStop(0.55, "rgba(255,255,255,0)");
  ctx.fillStyle = gloss;
  rounded(y, h - edge);
});
// clang-format on

// An image finishing its load asks the loop for one more frame.
// clang-format off
EM_JS(int, soz_canvas_sprite, (const char* path, float x, float y, float w, float h), {
  const images = window.sozImages || (window.sozImages = {});
  const name = UTF8ToString(path);
  let image = images[name];
  if (image === undefined) {
    const url = window.sozAssets && window.sozAssets.sprites[name];
    image = images[name] = url ? new Image() : null;
    if (image) {
      image.onload = () => { image.ready = true; Module._soz_wake(); };
      image.src = url;
    }
  }
  if (!image || !image.ready) return 0;
  // The browser may rasterise an SVG image anew each time it is drawn: each sprite is drawn
  // once into a bitmap of the device pixels it covers at rest (the screen's scale, not an
  // animation's), and that bitmap is drawn, stretched by any animation, from then on.
  const ctx = window.sozCtx;
  const pw = Math.max(1, Math.round(w * window.sozScale));
  const ph = Math.max(1, Math.round(h * window.sozScale));
  const bitmaps = image.bitmaps || (image.bitmaps = new Map());
  const key = pw + "x" + ph;
  let bitmap = bitmaps.get(key);
  if (!bitmap) {
    if (bitmaps.size > 8) bitmaps.clear();  // a resized page leaves old sizes behind
    bitmap = document.createElement("canvas");
    bitmap.width = pw;
    bitmap.height = ph;
    bitmap.getContext("2d").drawImage(image, 0, 0, pw, ph);
    bitmaps.set(key, bitmap);
  }
  ctx.drawImage(bitmap, x, y, w, h);
  return 1;
});
// clang-format on

// Shrinks in steps of a tenth, at most 16 times, until the text fits its box on one line or,
// broken at spaces, on several.
// clang-format off
EM_JS(void, soz_canvas_text, (const char* utf8, float x, float y, float w, float h, float size,
                              int bold, int r, int g, int b, int a), {
  const ctx = window.sozCtx;
  const text = UTF8ToString(utf8);
  const words = text.split(" ");
  const layout = (px) => {
    ctx.font = (bold ? "bold " : "") + px + "px \"DejaVu Sans\"";
    const lines = [];
    let line = "";
    let widest = 0;
    for (const word of words) {
      widest = Math.max(widest, ctx.measureText(word).width);
      const candidate = line ? line + " " + word : word;
      if (line && ctx.measureText(candidate).width > w) {
        lines.push(line);
        line = word;
      } else {
        line = candidate;
      }
    }
    lines.push(line);
    const height = lines.length * px * 1.17;
    return { lines, fits: widest <= w && height <= h, px };
  };
  let px = size;
  let best = layout(px);
  for (let attempt = 1; attempt < 16 && !best.fits; ++attempt) {
    px *= 0.9;
    best = layout(px);
  }
  const lineHeight = best.px * 1.17;
  const first = y + h / 2 - (best.lines.length - 1) * lineHeight / 2;
  ctx.fillStyle = "rgba(" + r + "," + g + "," + b + "," + (a / 255) + ")";
  ctx.textAlign = "center";
  ctx.textBaseline = "middle";
  best.lines.forEach((l, i) => ctx.fillText(l, x + w / 2, first + i * lineHeight));
});
// clang-format on

}  // namespace

void Canvas::resize(int pixelWidth, int pixelHeight) {
  box_ = draw::Letterbox::fit(pixelWidth, pixelHeight);
}

void Canvas::begin() {
  soz_canvas_begin(box_.scale, box_.offsetX, box_.offsetY, box_.screen.w, box_.screen.h);
}
void Canvas::end() { soz_canvas_restore(); }

void Canvas::pushGroup(float cx, float cy, float scale, float alpha) {
  soz_canvas_push(cx, cy, scale, alpha);
}
void Canvas::popGroup() { soz_canvas_restore(); }

void Canvas::fill(const Rect& r, Color color, float radius, bool shaded) {
  soz_canvas_fill(r.x, r.y, r.w, r.h, radius, shaded ? 1 : 0, color.r, color.g, color.b, color.a);
}

bool Canvas::sprite(const std::string& path, const Rect& r) {
  return soz_canvas_sprite(path.c_str(), r.x, r.y, r.w, r.h) != 0;
}

void Canvas::text(std::string_view utf8, const Rect& r, const draw::TextStyle& style) {
  const std::string text(utf8);
  soz_canvas_text(text.c_str(), r.x, r.y, r.w, r.h, style.size, style.bold ? 1 : 0, style.color.r,
                  style.color.g, style.color.b, style.color.a);
}

}  // namespace platform::web
