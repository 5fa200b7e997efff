// Drawing primitives in logical coordinates, rasterised at the window's real resolution:
// rounded fills, SVG sprites and text. Every raster is cached by what it shows and its pixel
// size, so an idle redraw only copies textures.
//
// A transform (uniform scale about a point, then opacity) lets animations grow, shrink and
// fade whole subtrees; textures are made at the untransformed size and stretched, so an
// animation creates no new rasters.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/sdl/letterbox.h"
#include "platform/widget.h"

namespace platform::sdl {

// p -> p * k + (tx, ty) in logical coordinates, with an opacity factor.
struct Transform {
  float k = 1, tx = 0, ty = 0, alpha = 1;
  Rect apply(const Rect& r) const { return {r.x * k + tx, r.y * k + ty, r.w * k, r.h * k}; }
  // This transform applied after scaling by `s` about (cx, cy) and fading by `a`.
  Transform around(float cx, float cy, float s, float a) const {
    const float x = cx * (1 - s);
    const float y = cy * (1 - s);
    return {k * s, x * k + tx, y * k + ty, alpha * a};
  }
};

struct TextStyle {
  float size = 36;
  Color color;
  bool bold = false;
};

class Painter {
 public:
  // `assetsDir` holds Sprites/*.svg and fonts/DejaVuSans{,-Bold}.ttf.
  Painter(SDL_Renderer* renderer, std::string assetsDir);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  // The fonts could be opened; without them text is not drawn.
  bool hasFonts() const { return !fontFiles_[0].empty(); }

  // Called at the start of every frame: a new window size drops the rasters made for the old.
  void begin(const Letterbox& box);
  const Letterbox& box() const { return box_; }

  // A fill with rounded corners (radius in logical units); `shaded` adds a darker lower edge
  // and a soft top highlight, the look of a raised button.
  void fill(const Rect& r, const Transform& t, Color color, float radius, bool shaded);
  // An SVG sprite from assets/<path>.svg; false when it does not exist or cannot be read.
  bool sprite(const std::string& path, const Rect& r, const Transform& t);
  // Text centred in `r`, wrapped at spaces and shrunk until it fits.
  void text(std::string_view utf8, const Rect& r, const Transform& t, const TextStyle& style);

 private:
  struct Raster {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
  };
  void blit(const Raster& raster, const SDL_FRect& dest, float alpha);
  SDL_FRect pixels(const Rect& r, const Transform& t) const;
  SDL_Texture* fromSurface(SDL_Surface* surface);
  Raster rasterSvg(const std::string& svg, int w, int h);
  TTF_Font* font(bool bold, int pixelSize);
  Raster layoutText(std::string_view utf8, int boxW, int boxH, const TextStyle& style);
  void remember(const std::string& key, Raster raster);

  SDL_Renderer* renderer_;
  std::string assetsDir_;
  std::string fontFiles_[2];
  Letterbox box_;
  std::map<std::pair<bool, int>, TTF_Font*> fonts_;
  std::unordered_map<std::string, std::string> svgSources_;  // path -> file text ("" missing)
  std::unordered_map<std::string, Raster> rasters_;
};

}  // namespace platform::sdl
