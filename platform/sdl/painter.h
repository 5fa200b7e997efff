// The desktop's painter (draw/painter.h) on an SDL renderer: rounded fills, SVG sprites and
// text rasterised at the window's real resolution. Every raster is cached by what it shows
// and its pixel size, so an idle redraw only copies textures. Fills, sprites and text are
// also kept on disk (raster_cache.h), so a warm start rasterises no SVG and lays out no text.
// A backdrop (backdrop_svg.h) is drawn as its gradient's geometry and its shapes' small
// rasters, never as one raster of the whole screen.
//
// A group's scale and opacity are applied when a raster is copied: textures are made at the
// untransformed size and stretched, so an animation creates no new rasters.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/draw/letterbox.h"
#include "platform/draw/painter.h"
#include "platform/sdl/backdrop_svg.h"
#include "platform/sdl/raster_cache.h"
#include "platform/widget.h"

// SDL's types, declared as SDL declares them, so that including this header brings in no SDL.
struct SDL_FRect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace platform::sdl {

class Painter : public draw::Painter {
 public:
  // `assetsDir` holds Sprites/*.svg and, in a build tree, fonts/DejaVuSans{,-Bold}.ttf (an
  // installed game reads the system's); `cache` holds the rasters of earlier runs and takes
  // this run's. Throws std::runtime_error when the fonts cannot be found. SDL_ttf must be
  // started first.
  Painter(SDL_Renderer* renderer, std::string assetsDir, RasterCache& cache);
  ~Painter() override;
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  // Called at the start of every frame, with no group open: the window is cleared to
  // `background`, and a new window size drops the rasters made for the old.
  void begin(const draw::Letterbox& box, Color background);
  // Called when the frame is drawn, before it is presented or read back.
  void end();
  // Called after a present, while the loop would wait for the next frame: the rasters made
  // for it are kept on disk.
  void frameShown();

  void pushGroup(float cx, float cy, float scale, float alpha) override;
  void popGroup() override;
  void fill(const Rect& r, Color color, float radius, bool shaded) override;
  // False also when the sprite's file cannot be read or rasterised; one not seen (faded out or
  // scaled to nothing) is not rasterised yet.
  bool sprite(const std::string& path, const Rect& r) override;
  void text(std::string_view utf8, const Rect& r, const draw::TextStyle& style) override;
  // A text drawn in the current frame: where its pixels went (renderer pixels), the font's
  // pixel size it fitted at (0 when its raster came from the disk), its weight, its colour
  // with the opacity of its groups, and its layer: how many fills and sprites covering the
  // whole screen (a background, a dialog's backdrop, an advert) were drawn before it. A text
  // of a lower layer than the frame's top one lies under a full-screen cover. A text not seen
  // (faded out or scaled to nothing) is not drawn.
  struct DrawnText {
    std::string text;
    Rect pixels;
    int fontPixels;
    bool bold;
    Color color;
    int layer;
  };
  // The texts of the frame begun last, in drawing order, while recording is on: what a test of
  // legibility reads. Off by default, so that a frame copies no text for it.
  void recordTexts(bool on) { recordTexts_ = on; }
  const std::vector<DrawnText>& textsDrawn() const { return textsDrawn_; }
  int layersDrawn() const { return layers_; }

 private:
  // p -> p * k + (tx, ty) in logical coordinates, with an opacity factor: the open groups.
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
  struct Raster {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;  // drawn 1:1 at this size
    bool opaque = false;  // every pixel fully covered: copied without blending when not faded
    int fontPixels = 0;   // for text laid out in this run: the size it fitted at
  };
  // An SVG file's text ("" when missing) and, when it is a backdrop, its parts.
  struct Svg {
    std::string text;
    std::optional<BackdropSvg> backdrop;
  };
  const Transform& transform() const { return groups_.back(); }
  // Whether what is drawn now cannot be seen: faded out or scaled to nothing. Its raster is
  // not made (nor read from the disk) until it shows.
  bool unseen() const;
  void blit(const Raster& raster, const SDL_FRect& dest);
  SDL_FRect pixels(const Rect& r) const;
  // Counts a fill or sprite over `r` that covers the whole screen as a new layer.
  void noteLayer(const Rect& r);
  // A texture of w x h, in the window's format when opaque; `access` is SDL's.
  Raster newTexture(int w, int h, bool opaque, int access);
  Raster texture(const Raster32& pixels);
  // The raster kept on disk under `diskKey` as a texture, if there is one.
  std::optional<Raster> stored(const std::string& diskKey);
  // The raster kept under `diskKey`, or else the one `make` returns, kept at the next present.
  Raster kept(const std::string& diskKey, const std::function<std::optional<Raster32>()>& make);
  // The raster of the SVG text `svg` returns at w x h pixels, made once under `key`: the text
  // is asked for only when the raster is not made yet.
  const Raster& svgRaster(const std::string& key, const std::function<std::string()>& svg, int w,
                          int h);
  // The backdrop over `r`: the gradient as bands of rows, then each shape's raster.
  void drawBackdrop(const std::string& path, const BackdropSvg& backdrop, const Rect& r);
  TTF_Font* font(bool bold, int pixelSize);
  void closeFonts();
  // The text rasterised to fit its box; `fitted` receives the font's pixel size it fitted at.
  SDL_Surface* layoutText(const std::string& text, int boxW, int boxH, const draw::TextStyle& style,
                          int& fitted);
  void remember(const std::string& key, Raster raster);
  // Draws the held fills, in the order they came.
  void release();

  SDL_Renderer* renderer_;
  bool inMemory_ = false;  // the renderer's textures are pixels in memory (software)
  std::string assetsDir_;
  std::string fontFiles_[2];
  RasterCache& cache_;
  std::vector<std::pair<std::string, Raster32>> unkept_;  // made this frame, not on disk yet
  // What every disk key starts with: the rasterising libraries' versions; for text, also
  // the font files' identities.
  std::string spriteKeyPrefix_;
  std::string textKeyPrefix_;
  draw::Letterbox box_;
  std::vector<Transform> groups_{Transform{}};  // the frame's own, then one per open group
  std::map<std::pair<bool, int>, TTF_Font*> fonts_;
  std::unordered_map<std::string, Svg> svgs_;  // by sprite path
  std::unordered_map<std::string, Raster> rasters_;
  // Plain fills, the frame's clear first, wait here until something else is drawn: opaque
  // bands of a backdrop over the whole drawing would paint over them all, and then they are
  // never drawn. SDL's software renderer fills pixel by pixel, and the window twice over was
  // a good part of a frame.
  struct HeldFill {
    Rect rect;           // renderer pixels, unless `whole`
    Color color;         // with its groups' opacity
    bool whole = false;  // the whole window: a clear
  };
  std::vector<HeldFill> held_;
  bool recordTexts_ = false;
  std::vector<DrawnText> textsDrawn_;
  int layers_ = 0;
};

}  // namespace platform::sdl
