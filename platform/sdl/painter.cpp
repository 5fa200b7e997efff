// Rounded fills, sprites and text, rasterised at the window's pixel size and cached.
#include "platform/sdl/painter.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "platform/sdl/rounded_fill.h"

namespace platform::sdl {
namespace {

// Rounded fills are drawn by roundedFill(); a change to how it draws changes this.
constexpr const char* kFillKeyPrefix = "fill 2\n";

// Rasters are small; past this many (after many levels or resizes) they are all made anew.
constexpr std::size_t kRasterLimit = 600;

// Texture and font sizes come from here, so a size that rounds to nothing becomes 1: 0.3 gives 1,
// 2.5 gives 3.
int roundPx(float v) { return std::max(1, static_cast<int>(std::lround(v))); }

// Alpha is left out; the raster keys append it after these seven characters.
std::string hex(Color c) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", c.r, c.g, c.b);
  return buffer;
}

// A file that cannot be opened and an empty one both give "", which sprite() reports as false.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The stream reads svg's own memory, so the string must outlive the call. The caller owns the
// returned surface, which is null when the text cannot be rasterised.
SDL_Surface* svgSurface(const std::string& svg, int w, int h) {
  SDL_RWops* source = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  SDL_Surface* surface = IMG_LoadSizedSVG_RW(source, w, h);
  SDL_RWclose(source);
  return surface;
}

std::string contentHash(const std::string& bytes) {
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx",
                static_cast<unsigned long long>(RasterCache::hash(bytes)));
  return hash;
}

// The libraries' versions as built against.
std::string version(int major, int minor, int patch) {
  return std::to_string(major) + '.' + std::to_string(minor) + '.' + std::to_string(patch);
}

// A font file as far as its rasters go: where it is, how long, when last written.
std::string identity(const std::string& file) {
  // The overloads taking an error code do not throw. A font file replaced by one of another length
  // or write time gives other text keys, so rasters laid out with the old file are no longer
  // found.
  std::error_code error;
  const auto size = std::filesystem::file_size(file, error);
  const auto written = std::filesystem::last_write_time(file, error).time_since_epoch().count();
  return file + ' ' + std::to_string(size) + ' ' + std::to_string(written);
}

// The surface's pixels as 0xAARRGGBB, row by row without padding. Frees the surface.
std::optional<Raster32> argbOf(SDL_Surface* made) {
  // A failed rasterisation passes through as nullopt, so kept() sees that nothing was made.
  if (made == nullptr) return std::nullopt;
  SDL_Surface* surface = made->format->format == SDL_PIXELFORMAT_ARGB8888
                             ? made
                             : SDL_ConvertSurfaceFormat(made, SDL_PIXELFORMAT_ARGB8888, 0);
  std::optional<Raster32> raster;
  if (surface != nullptr && !SDL_MUSTLOCK(surface)) {
    raster = Raster32{surface->w, surface->h, {}};
    const auto w = static_cast<std::size_t>(surface->w);
    raster->pixels.resize(w * static_cast<std::size_t>(surface->h));
    for (int y = 0; y < surface->h; ++y) {
      // The surface's pitch is in bytes and may exceed w * 4, so rows are copied one by one: the
      // target advances by w pixels, the source by pitch bytes.
      std::memcpy(raster->pixels.data() + static_cast<std::size_t>(y) * w,
                  static_cast<const char*>(surface->pixels) +
                      static_cast<std::ptrdiff_t>(y) * surface->pitch,
                  w * 4);
    }
  }
  // Without a conversion both pointers are the same surface, which must be freed only once. After
  // a failed conversion surface is null, which SDL_FreeSurface ignores.
  if (surface != made) SDL_FreeSurface(surface);
  SDL_FreeSurface(made);
  return raster;
}

// Measures the words between spaces one at a time; layoutText() wraps by this width. Two spaces in
// a row give an empty word, which is skipped: "ab  cd" measures "ab" and "cd".
std::size_t widestWord(TTF_Font* font, std::string_view text) {
  int widest = 0;
  std::size_t start = 0;
  // A start equal to the size is still a valid, empty substring. The last step sets start to the
  // size plus one, which ends the loop.
  while (start <= text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string word(text.substr(start, end - start));
    int w = 0, h = 0;
    if (!word.empty() && TTF_SizeUTF8(font, word.c_str(), &w, &h) == 0)
      widest = std::max(widest, w);
    start = end + 1;
  }
  return static_cast<std::size_t>(widest);
}

}  // namespace

Painter::Painter(SDL_Renderer* renderer, std::string assetsDir, RasterCache& cache)
    : renderer_(renderer),
      assetsDir_(std::move(assetsDir)),
      cache_(cache),
      spriteKeyPrefix_(
          "sprite image " +
          version(SDL_IMAGE_MAJOR_VERSION, SDL_IMAGE_MINOR_VERSION, SDL_IMAGE_PATCHLEVEL) + '\n') {
  SDL_RendererInfo info{};
  // If the renderer's info cannot be read this stays false, and stored() goes through a copy,
  // which works for software textures too.
  inMemory_ =
      SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  // A build tree carries the fonts among its assets; an installed game reads the system's
  // font package, which the .deb depends on.
  for (const std::string& dir : {assetsDir_ + "/fonts", std::string(SOZ_SYSTEM_FONTS_DIR)}) {
    const std::string regular = dir + "/DejaVuSans.ttf";
    const std::string bold = dir + "/DejaVuSans-Bold.ttf";
    // Both weights must be in the same directory, so regular and bold do not come from different
    // installations.
    if (std::ifstream(regular).good() && std::ifstream(bold).good()) {
      fontFiles_[0] = regular;
      fontFiles_[1] = bold;
      textKeyPrefix_ = "text ttf " +
                       version(SDL_TTF_MAJOR_VERSION, SDL_TTF_MINOR_VERSION, SDL_TTF_PATCHLEVEL) +
                       '\n' + identity(regular) + '\n' + identity(bold) + '\n';
      return;
    }
  }
  throw std::runtime_error("the font files DejaVuSans.ttf and DejaVuSans-Bold.ttf are missing from " +
                           assetsDir_ + "/fonts and " + SOZ_SYSTEM_FONTS_DIR +
                           " (Debian's package fonts-dejavu-core has them)");
}

// The textures belong to the renderer and the fonts to SDL_ttf, so the painter must be destroyed
// before either is shut down.
Painter::~Painter() {
  for (auto& [key, raster] : rasters_) SDL_DestroyTexture(raster.texture);
  closeFonts();
}

void Painter::closeFonts() {
  for (auto& [key, font] : fonts_) {
    if (font != nullptr) TTF_CloseFont(font);
  }
  fonts_.clear();
}

void Painter::begin(const draw::Letterbox& box, Color background) {
  // Drops groups left open by the last frame but keeps the bottom transform, which is the
  // identity.
  groups_.resize(1);
  textsDrawn_.clear();
  layers_ = 0;
  // The clear is only recorded here, replacing anything still held; release() carries it out, or
  // drawBackdrop() drops it.
  held_.assign(1, {{}, background, true});
  // Rasters and fonts were made for one scale. With the same letterbox they are reused; otherwise
  // they are destroyed below, while the SVG texts in svgs_ stay, as they do not depend on size.
  if (box == box_) return;
  box_ = box;
  for (auto& [key, raster] : rasters_) SDL_DestroyTexture(raster.texture);
  rasters_.clear();
  closeFonts();
}

// Fills with nothing drawn after them are still held at this point and would otherwise not reach
// the window.
void Painter::end() { release(); }

void Painter::release() {
  for (const HeldFill& held : held_) {
    const Color c = held.color;
    // A fully opaque fill overwrites its pixels; any other has to be mixed with what is beneath.
    SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    if (held.whole) {
      SDL_RenderClear(renderer_);
    } else {
      const SDL_FRect rect{held.rect.x, held.rect.y, held.rect.w, held.rect.h};
      SDL_RenderFillRectF(renderer_, &rect);
    }
  }
  // Must be emptied, or the next blit would paint the same fills again over what has been drawn
  // since.
  held_.clear();
}

void Painter::frameShown() {
  // Only the pixel copies collected by kept() go to disk and are released here; the textures made
  // from them stay in rasters_.
  cache_.store(unkept_);
  unkept_.clear();
}

void Painter::pushGroup(float cx, float cy, float scale, float alpha) {
  // The new group is expressed inside the current one, so scales and opacities multiply. At scale
  // 0.5 about x = 100, tx is 50: 100 stays at 50 + 50 = 100 and 0 moves to 50. Opacity 0.5 inside
  // 0.5 gives 0.25.
  groups_.push_back(transform().around(cx, cy, scale, alpha));
}

void Painter::popGroup() {
  // The bottom entry stays even after one pop too many, because transform() reads the back of the
  // vector.
  if (groups_.size() > 1) groups_.pop_back();
}

// Groups work in logical coordinates, so their transform comes first and the letterbox's offset
// and scale second. The result may lie between whole pixels.
SDL_FRect Painter::pixels(const Rect& r) const {
  const Rect m = transform().apply(r);
  return {box_.pixelX(m.x), box_.pixelY(m.y), m.w * box_.scale, m.h * box_.scale};
}

Painter::Raster Painter::newTexture(int w, int h, bool opaque, int access) {
  Raster raster{nullptr, w, h, opaque};
  // An opaque raster in the window's own format is copied to it as it is, row by row.
  raster.texture = SDL_CreateTexture(
      renderer_, opaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888, access, w, h);
  // Groups stretch textures made at the untransformed size, so scaling is filtered.
  if (raster.texture != nullptr) SDL_SetTextureScaleMode(raster.texture, SDL_ScaleModeLinear);
  return raster;
}

Painter::Raster Painter::texture(const Raster32& pixels) {
  const Raster raster = newTexture(pixels.w, pixels.h, opaque(pixels), SDL_TEXTUREACCESS_STATIC);
  if (raster.texture != nullptr) {
    SDL_UpdateTexture(raster.texture, nullptr, pixels.pixels.data(), pixels.w * 4);
  }
  return raster;
}

std::optional<Painter::Raster> Painter::stored(const std::string& diskKey) {
  Raster raster;
  std::vector<std::uint32_t> staged;
  bool locked = false;
  // The software renderer keeps a texture's pixels in memory: a streaming texture's lock hands
  // them out, and the file is read straight into them. Other renderers' textures take a copy.
  const bool loaded = cache_.load(diskKey, [&](int w, int h, bool opaque) -> std::uint32_t* {
    // The loader reports the raster's size before its pixels are wanted, so the texture is made
    // here, inside the callback.
    raster = newTexture(w, h, opaque,
                        inMemory_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC);
    if (raster.texture == nullptr) return nullptr;
    void* pixels = nullptr;
    int pitch = 0;
    locked = inMemory_ && SDL_LockTexture(raster.texture, nullptr, &pixels, &pitch) == 0;
    // The file's rows have no padding. Locked memory can take them only when its rows have none
    // either; otherwise they go to staged and are uploaded after the unlock.
    if (locked && pitch == w * 4) return static_cast<std::uint32_t*>(pixels);
    staged.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    return staged.data();
  });
  // The lock has to end before the texture is updated, destroyed or drawn, whether or not the load
  // succeeded.
  if (locked) SDL_UnlockTexture(raster.texture);
  // Loading can fail after the callback has made a texture, which then has no other owner.
  if (!loaded) {
    if (raster.texture != nullptr) SDL_DestroyTexture(raster.texture);
    return std::nullopt;
  }
  if (!staged.empty()) SDL_UpdateTexture(raster.texture, nullptr, staged.data(), raster.w * 4);
  return raster;
}

// Takes over the texture. Callers come here only after a miss, since overwriting an entry would
// lose its old texture. Reaching the limit destroys every raster, so a reference into rasters_
// must not be used after a later call.
void Painter::remember(const std::string& key, Raster raster) {
  if (rasters_.size() >= kRasterLimit) {
    for (auto& [k, old] : rasters_) SDL_DestroyTexture(old.texture);
    rasters_.clear();
  }
  rasters_[key] = raster;
}

Painter::Raster Painter::kept(const std::string& diskKey,
                              const std::function<std::optional<Raster32>()>& make) {
  if (const std::optional<Raster> raster = stored(diskKey)) return *raster;
  std::optional<Raster32> made = make();
  // The result has no texture, and the callers remember it all the same: blit() skips it, and the
  // failed rasterisation is not repeated every frame.
  if (!made) return {};
  // The texture is made first, because the next line moves the pixels away.
  const Raster raster = texture(*made);
  unkept_.emplace_back(diskKey, std::move(*made));
  return raster;
}

bool Painter::unseen() const {
  const Transform& t = transform();
  // The limit matches the truncation in blit(): 0.004 * 255 is 1.02, so anything above it is
  // copied with an alpha of at least 1, while 0.0039 would come out as 0.
  return t.alpha <= 0.004f || t.k <= 0;
}

void Painter::blit(const Raster& raster, const SDL_FRect& dest) {
  const float alpha = transform().alpha;
  if (raster.texture == nullptr || unseen()) return;
  const auto alphaMod = static_cast<Uint8>(std::clamp(alpha, 0.0f, 1.0f) * 255);
  // Blend mode and alpha are set on every copy, because one texture may be drawn several times
  // with different opacities.
  SDL_SetTextureBlendMode(
      raster.texture, raster.opaque && alphaMod == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetTextureAlphaMod(raster.texture, alphaMod);
  // The held fills were asked for before this raster, so they must be on the window first.
  release();
  SDL_RenderCopyF(renderer_, raster.texture, nullptr, &dest);
}

void Painter::noteLayer(const Rect& r) {
  // Coverage is judged after the groups' transform. On a screen of 100 x 200 a rectangle of that
  // size counts, but at scale 0.9 about the centre it spans 5 to 95 across and does not.
  const Rect m = transform().apply(r);
  if (m.x <= 0 && m.y <= 0 && m.x + m.w >= box_.screen.w && m.y + m.h >= box_.screen.h) ++layers_;
}

void Painter::fill(const Rect& r, Color color, float radius, bool shaded) {
  noteLayer(r);
  const SDL_FRect dest = pixels(r);
  if (radius <= 0 && !shaded) {
    // Plain rectangles (backdrops, bars) need no raster; they are held until something else
    // is drawn (held_). An opaque one is then copied, not blended: the same pixels, but SDL's
    // software renderer blends pixel by pixel, which for a rectangle over the whole window was
    // most of a frame.
    Color shown = color;
    // The group's opacity and position are worked into the held fill now, because the group may be
    // closed by the time release() draws it. An alpha of 200 in a group at 0.5 is held as 100.
    shown.a =
        static_cast<Uint8>(static_cast<float>(color.a) * std::clamp(transform().alpha, 0.0f, 1.0f));
    held_.push_back({{dest.x, dest.y, dest.w, dest.h}, shown, false});
    return;
  }
  if (unseen()) return;
  // The size leaves out the groups' scale, so an animated group keeps finding the same raster.
  const int w = roundPx(r.w * box_.scale);
  const int h = roundPx(r.h * box_.scale);
  const float radiusPx = radius * box_.scale;
  std::ostringstream key;
  key << "fill:" << w << 'x' << h << ':' << hex(color) << int{color.a} << ':' << radiusPx << ':'
      << shaded;
  auto it = rasters_.find(key.str());
  if (it == rasters_.end()) {
    remember(key.str(), kept(kFillKeyPrefix + key.str(), [&] {
               return Raster32{w, h, roundedFill(w, h, color, radiusPx, shaded)};
             }));
    it = rasters_.find(key.str());
  }
  blit(it->second, dest);
}

bool Painter::sprite(const std::string& path, const Rect& r) {
  auto svg = svgs_.find(path);
  if (svg == svgs_.end()) {
    // Each path is read once. A failed read is remembered as empty text, so later calls return
    // false without going back to the disk.
    Svg read{readFile(assetsDir_ + "/" + path + ".svg"), std::nullopt};
    read.backdrop = splitBackdrop(read.text);
    svg = svgs_.emplace(path, std::move(read)).first;
  }
  if (svg->second.text.empty()) return false;
  if (svg->second.backdrop) {
    noteLayer(r);
    drawBackdrop(path, *svg->second.backdrop, r);
    return true;
  }
  // True is returned without trying the raster, so a file that cannot be rasterised is noticed
  // only once the sprite shows.
  if (unseen()) {
    noteLayer(r);
    return true;
  }
  const int w = roundPx(r.w * box_.scale);
  const int h = roundPx(r.h * box_.scale);
  const Raster& raster =
      svgRaster("svg:" + path + ":" + std::to_string(w) + "x" + std::to_string(h),
                [&] { return svg->second.text; }, w, h);
  // Checked before the layer is counted, as nothing was drawn.
  if (raster.texture == nullptr) return false;
  noteLayer(r);
  blit(raster, pixels(r));
  return true;
}

const Painter::Raster& Painter::svgRaster(const std::string& key,
                                          const std::function<std::string()>& makeSvg, int w,
                                          int h) {
  auto it = rasters_.find(key);
  if (it == rasters_.end()) {
    const std::string svg = makeSvg();
    // In memory a raster is found by path and size, on disk by its SVG text's hash and size: an
    // edited file gets a new disk key and does not bring back its old picture.
    const std::string diskKey = spriteKeyPrefix_ + contentHash(svg) + ' ' + std::to_string(w) +
                                'x' + std::to_string(h);
    remember(key, kept(diskKey, [&] { return argbOf(svgSurface(svg, w, h)); }));
    it = rasters_.find(key);
  }
  return it->second;
}

void Painter::drawBackdrop(const std::string& path, const BackdropSvg& backdrop, const Rect& r) {
  const float alpha = std::clamp(transform().alpha, 0.0f, 1.0f);
  if (unseen()) return;
  // The gradient over whole pixel rows (a row only part covered would let the bars' colour
  // through at the edge), each row the colour at its middle, rows of one colour filled as one
  // rectangle. SDL_RenderGeometry with the stop colours on its vertices draws the same, but
  // SDL's software renderer interpolates it pixel by pixel: 3.8 ms a frame at 546 x 972,
  // against 0.06 ms for the rectangles.
  const SDL_FRect dest = pixels(r);
  // Rounded outward: from 10.4 with a width of 20.2 the bands run from 10 to 31.
  const float left = std::floor(dest.x), right = std::ceil(dest.x + dest.w);
  const int top = static_cast<int>(std::floor(dest.y));
  const int bottom = static_cast<int>(std::ceil(dest.y + dest.h));
  const auto rowColour = [&](int y) {
    // Turns the row's middle into the drawing's own units: with dest.y 0, dest.h 100 and a height
    // of 200, row 10 gives 10.5 / 100 * 200 = 21.
    const float v = (static_cast<float>(y) + 0.5f - dest.y) / dest.h * backdrop.height;
    // Finds the first stop at or below the row, or the last one; k starts at 1 so that k - 1 is
    // valid. At least one stop is needed; with exactly one, a and b are the same.
    std::size_t k = 1;
    while (k + 1 < backdrop.stops.size() && backdrop.stops[k].y < v) ++k;
    const BackdropSvg::Stop& a = backdrop.stops[k - 1];
    const BackdropSvg::Stop& b = backdrop.stops[std::min(k, backdrop.stops.size() - 1)];
    // Rows beyond the outer stops take the nearest stop's colour. Two stops at one height would
    // divide by zero, so t is 0 there.
    const float t = b.y > a.y ? std::clamp((v - a.y) / (b.y - a.y), 0.0f, 1.0f) : 0.0f;
    auto mix = [t](std::uint8_t from, std::uint8_t to) {
      return static_cast<std::uint32_t>(std::lround(from + (to - from) * t));
    };
    // Packed into one number, so that the band loop compares two rows' colours at once.
    return mix(a.color.r, b.color.r) << 16 | mix(a.color.g, b.color.g) << 8 |
           mix(a.color.b, b.color.b);
  };
  // Opaque bands over every pixel of the drawing paint over whatever plain fill came before.
  const auto drawW = std::lround(box_.offsetX * 2 + box_.screen.w * box_.scale);
  // The drawing's size is rebuilt from the letterbox, with the offset counted on both sides:
  // offset 20, height 100 and scale 2 give 240.
  const auto drawH = std::lround(box_.offsetY * 2 + box_.screen.h * box_.scale);
  if (alpha >= 1 && left <= 0 && top <= 0 && right >= static_cast<float>(drawW) &&
      bottom >= drawH) {
    // Dropping the fills is right only under opaque bands that reach every edge; a faded or
    // smaller backdrop lets them show, so they are drawn instead.
    held_.clear();
  } else {
    release();
  }
  SDL_SetRenderDrawBlendMode(renderer_, alpha < 1 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  for (int y = top; y < bottom;) {
    const std::uint32_t rgb = rowColour(y);
    // The band grows while the rounded colour stays the same, and y then jumps to its end, so a
    // slow gradient needs few rectangles.
    int end = y + 1;
    while (end < bottom && rowColour(end) == rgb) ++end;
    SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8),
                           static_cast<Uint8>(rgb), static_cast<Uint8>(std::lround(255 * alpha)));
    const SDL_FRect band{left, static_cast<float>(y), right - left, static_cast<float>(end - y)};
    SDL_RenderFillRectF(renderer_, &band);
    y = end;
  }

  // The shapes, each an opaque raster of its bounds copied 1:1 to whole pixels: their edges
  // rounded, those on the backdrop's own edges outward, as the gradient's. The rasters are of
  // the untransformed size, so that a group scaling the backdrop makes none.
  const Rect plain = {box_.pixelX(r.x), box_.pixelY(r.y), r.w * box_.scale, r.h * box_.scale};
  const float kx = plain.w / backdrop.width, ky = plain.h / backdrop.height;
  const Transform& t = transform();
  // Exact comparison is enough: with no group open the values are exactly 1, 0 and 0.
  const bool untransformed = t.k == 1 && t.tx == 0 && t.ty == 0;
  for (std::size_t i = 0; i < backdrop.shapes.size(); ++i) {
    const Rect& b = backdrop.shapes[i].bounds;
    // Edges are rounded, not widths, so shapes sharing an edge meet without a gap. With plain.x 0
    // and kx 1.5, a shape from 11 to 21 goes from 16.5 to 31.5, rounded to 17 and 32, and a
    // neighbour starting at 21 starts at 32 too.
    const float x0 = b.x <= 0 ? std::floor(plain.x) : std::round(plain.x + b.x * kx);
    const float y0 = b.y <= 0 ? std::floor(plain.y) : std::round(plain.y + b.y * ky);
    const float x1 = b.x + b.w >= backdrop.width ? std::ceil(plain.x + plain.w)
                                                 : std::round(plain.x + (b.x + b.w) * kx);
    const float y1 = b.y + b.h >= backdrop.height ? std::ceil(plain.y + plain.h)
                                                  : std::round(plain.y + (b.y + b.h) * ky);
    // A thin shape whose edges round to the same pixel still gets a raster one pixel wide.
    const int w = std::max(1, static_cast<int>(x1 - x0));
    const int h = std::max(1, static_cast<int>(y1 - y0));
    const Raster& raster = svgRaster("svg:" + path + '#' + std::to_string(i) + ':' +
                                         std::to_string(w) + 'x' + std::to_string(h),
                                     [&] { return shapeSvg(backdrop.shapes[i], w, h); }, w, h);
    // Converted back to logical units because pixels() applies the groups before the letterbox.
    const Rect at{box_.logicalX(x0), box_.logicalY(y0), static_cast<float>(w) / box_.scale,
                  static_cast<float>(h) / box_.scale};
    // Without a group the whole pixel positions are used directly; the way through logical units
    // could shift them by a rounding error and blur the copy.
    blit(raster, untransformed ? SDL_FRect{x0, y0, static_cast<float>(w), static_cast<float>(h)}
                               : pixels(at));
  }
}

TTF_Font* Painter::font(bool bold, int pixelSize) {
  const auto key = std::make_pair(bold, pixelSize);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  TTF_Font* opened = TTF_OpenFont(fontFiles_[bold ? 1 : 0].c_str(), pixelSize);
  if (opened == nullptr) SDL_Log("%s cannot be opened: %s", fontFiles_[bold ? 1 : 0].c_str(), TTF_GetError());
  if (opened != nullptr) TTF_SetFontWrappedAlign(opened, TTF_WRAPPED_ALIGN_CENTER);
  // A font that failed to open is stored as null as well, so it is not tried and logged again
  // until the fonts are closed.
  fonts_[key] = opened;
  return opened;
}

SDL_Surface* Painter::layoutText(const std::string& text, int boxW, int boxH,
                                 const draw::TextStyle& style, int& fitted) {
  const SDL_Color color{style.color.r, style.color.g, style.color.b, style.color.a};
  const bool breakable = text.find(' ') != std::string::npos;
  float size = style.size * box_.scale;
  SDL_Surface* surface = nullptr;
  // Shrink in steps of a tenth until the text fits its box, at most to a fifth of its size.
  for (int attempt = 0; attempt < 16 && surface == nullptr; ++attempt, size *= 0.9f) {
    // The shrinking size stays fractional and only the font's size is rounded: from 40 the
    // attempts use 40, 36, then 32 for 32.4.
    fitted = roundPx(size);
    TTF_Font* f = font(style.bold, fitted);
    if (f == nullptr) return nullptr;
    int w = 0, h = 0;
    TTF_SizeUTF8(f, text.c_str(), &w, &h);
    const bool last = attempt == 15;
    // One line is preferred. Its width must fit on every attempt, while the last one accepts too
    // great a height.
    if (w <= boxW && (h <= boxH || last)) {
      surface = TTF_RenderUTF8_Blended(f, text.c_str(), color);
    } else if (breakable && (widestWord(f, text) <= static_cast<std::size_t>(boxW) || last)) {
      // Wrapping waits until the widest word fits the box, so that words stay whole; the last
      // attempt wraps regardless.
      SDL_Surface* wrapped =
          TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), color, static_cast<Uint32>(boxW));
      if (wrapped != nullptr && (wrapped->h <= boxH || last)) {
        surface = wrapped;
      } else {
        // Still too tall when wrapped: surface stays null and the loop goes on with a smaller
        // font.
        SDL_FreeSurface(wrapped);
      }
    } else if (last) {
      // Text with no space to break at that is still too wide is drawn on one line and runs past
      // its box.
      surface = TTF_RenderUTF8_Blended(f, text.c_str(), color);
    }
  }
  return surface;
}

void Painter::text(std::string_view utf8, const Rect& r, const draw::TextStyle& style) {
  if (utf8.empty() || unseen()) return;
  const int boxW = roundPx(r.w * box_.scale);
  const int boxH = roundPx(r.h * box_.scale);
  std::ostringstream key;
  // The text comes last in the key, so colons inside it cannot be mistaken for separators.
  key << "text:" << boxW << 'x' << boxH << ':' << style.size << ':' << style.bold << ':'
      << hex(style.color) << int{style.color.a} << ':' << utf8;
  auto it = rasters_.find(key.str());
  if (it == rasters_.end()) {
    // The window's scale, exactly: the font's pixel size and every shrink step follow it.
    char scale[32];
    // Hexadecimal notation writes the value without rounding, so scales that differ only in their
    // last bits do not share rasters on disk.
    std::snprintf(scale, sizeof scale, "%a", static_cast<double>(box_.scale));
    const std::string diskKey = textKeyPrefix_ + scale + ' ' + key.str();
    // A string_view need not end in a null character, which SDL_ttf's functions rely on.
    const std::string text(utf8);
    int fitted = 0;
    Raster raster =
        kept(diskKey, [&] { return argbOf(layoutText(text, boxW, boxH, style, fitted)); });
    raster.fontPixels = fitted;
    remember(key.str(), raster);
    it = rasters_.find(key.str());
  }
  const Raster& raster = it->second;
  const SDL_FRect box = pixels(r);
  const float w = static_cast<float>(raster.w) * transform().k;
  const float h = static_cast<float>(raster.h) * transform().k;
  // The raster is as large as the text, not the box, so it is centred: in a box at 10 of width
  // 100, a raster 60 wide starts at 30. One larger than the box overhangs equally on both sides.
  const SDL_FRect dest{box.x + (box.w - w) / 2, box.y + (box.h - h) / 2, w, h};
  blit(raster, dest);
  if (!recordTexts_) return;
  Color shown = style.color;
  shown.a = static_cast<std::uint8_t>(static_cast<float>(shown.a) * transform().alpha);
  textsDrawn_.push_back({std::string(utf8),
                         {dest.x, dest.y, dest.w, dest.h},
                         raster.fontPixels,
                         style.bold,
                         shown,
                         layers_});
}

}  // namespace platform::sdl
