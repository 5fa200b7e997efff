// Rounded fills, sprites and text, rasterised at the window's pixel size and cached.
#include "platform/sdl/painter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/sdl/raster_libraries.h"
#include "platform/sdl/rounded_fill.h"
#include "platform/sdl/window_pixels.h"

namespace platform::sdl {
namespace {

// Rounded fills are drawn by roundedFill(); a change to how it draws changes this.
constexpr const char* kFillKeyPrefix = "fill 2\n";

// Rasters are small; past this many (after many levels or resizes) they are all made anew.
constexpr std::size_t kRasterLimit = 600;

int roundPx(float v) { return std::max(1, static_cast<int>(std::lround(v))); }

std::string hex(Color c) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", c.r, c.g, c.b);
  return buffer;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

SDL_Surface* svgSurface(const ImageFunctions* image, const std::string& svg, int w, int h) {
  if (image == nullptr) return nullptr;
  SDL_RWops* source = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  SDL_Surface* surface = image->loadSizedSvg(source, w, h);
  SDL_RWclose(source);
  return surface;
}

// The libraries' versions as built against: the libraries themselves are not loaded to ask.
std::string version(int major, int minor, int patch) {
  return std::to_string(major) + '.' + std::to_string(minor) + '.' + std::to_string(patch);
}

// A font file as far as its rasters go: where it is, how long, when last written.
std::string identity(const std::string& file) {
  std::error_code error;
  const auto size = std::filesystem::file_size(file, error);
  const auto written = std::filesystem::last_write_time(file, error).time_since_epoch().count();
  return file + ' ' + std::to_string(size) + ' ' + std::to_string(written);
}

// The surface's pixels as 0xAARRGGBB, row by row without padding. Frees the surface.
std::optional<Raster32> argbOf(SDL_Surface* made) {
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
      std::memcpy(raster->pixels.data() + static_cast<std::size_t>(y) * w,
                  static_cast<const char*>(surface->pixels) +
                      static_cast<std::ptrdiff_t>(y) * surface->pitch,
                  w * 4);
    }
  }
  if (surface != made) SDL_FreeSurface(surface);
  SDL_FreeSurface(made);
  return raster;
}

std::size_t widestWord(const TextFunctions& ttf, TTF_Font* font, std::string_view text) {
  int widest = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string word(text.substr(start, end - start));
    int w = 0, h = 0;
    if (!word.empty() && ttf.sizeUtf8(font, word.c_str(), &w, &h) == 0)
      widest = std::max(widest, w);
    start = end + 1;
  }
  return static_cast<std::size_t>(widest);
}

// Stretches the pixels at `from` linearly into those at `to`, both in `format`, as the
// renderer's linear scaling does; false when SDL cannot.
bool stretchLinear(void* from, int fromW, int fromH, int fromPitch, void* to, int toW, int toH,
                   int toPitch, Uint32 format) {
  SDL_Surface* source =
      SDL_CreateRGBSurfaceWithFormatFrom(from, fromW, fromH, 32, fromPitch, format);
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormatFrom(to, toW, toH, 32, toPitch, format);
  const bool done = source != nullptr && target != nullptr &&
                    SDL_SoftStretchLinear(source, nullptr, target, nullptr) == 0;
  SDL_FreeSurface(target);
  SDL_FreeSurface(source);
  return done;
}

}  // namespace

Painter::Painter(SDL_Renderer* renderer, std::string assetsDir, KeptRasters& kept,
                 RasterLibraries& libraries, WindowPixels* window)
    : renderer_(renderer),
      assetsDir_(std::move(assetsDir)),
      kept_(kept),
      libraries_(libraries),
      window_(window),
      spriteKeyPrefix_(
          "sprite image " +
          version(SDL_IMAGE_MAJOR_VERSION, SDL_IMAGE_MINOR_VERSION, SDL_IMAGE_PATCHLEVEL) + '\n') {
  // A build tree carries the fonts among its assets; an installed game reads the system's
  // font package, which the .deb depends on.
  for (const std::string& dir : {assetsDir_ + "/fonts", std::string(SOZ_SYSTEM_FONTS_DIR)}) {
    const std::string regular = dir + "/DejaVuSans.ttf";
    const std::string bold = dir + "/DejaVuSans-Bold.ttf";
    if (std::ifstream(regular).good() && std::ifstream(bold).good()) {
      fontFiles_[0] = regular;
      fontFiles_[1] = bold;
      textKeyPrefix_ = "text ttf " +
                       version(SDL_TTF_MAJOR_VERSION, SDL_TTF_MINOR_VERSION, SDL_TTF_PATCHLEVEL) +
                       '\n' + identity(regular) + '\n' + identity(bold) + '\n';
      return;
    }
  }
  SDL_Log("font files missing under %s/fonts and %s: text is not drawn", assetsDir_.c_str(),
          SOZ_SYSTEM_FONTS_DIR);
}

Painter::~Painter() {
  for (auto& [key, raster] : rasters_) SDL_DestroyTexture(raster.texture);
  closeFonts();
}

void Painter::closeFonts() {
  // Only a loaded SDL_ttf opens fonts.
  for (auto& [key, font] : fonts_) {
    if (font != nullptr) libraries_.text()->closeFont(font);
  }
  fonts_.clear();
}

void Painter::begin(const draw::Letterbox& box) {
  groups_.resize(1);
  textsDrawn_.clear();
  layers_ = 0;
  if (box == box_) return;
  box_ = box;
  backdrops_.clear();
  for (auto& [key, raster] : rasters_) SDL_DestroyTexture(raster.texture);
  rasters_.clear();
  closeFonts();
}

void Painter::frameShown() {
  firstFrameShown_ = true;
  for (Backdrop& b : backdrops_) {
    // The pixels written into the window are not needed again: let them go before the
    // full-size texture is made, so that the two are never held at once.
    const bool landedKept = b.landed.has_value();
    b.landed.reset();
    if (!b.half) b.half = halfBackdrop(b.diskKey, b.svg, b.w, b.h);
    if (!b.half) continue;
    if (auto it = rasters_.find(b.key); it != rasters_.end()) {
      it->second = stretched(it->second, *b.half);
    } else {
      remember(b.key, stretched(halfTexture(*b.half, b.w, b.h), *b.half));
    }
    // Not kept yet (a first start, a new window size): kept for the next start's first frame.
    if (!b.landedKey.empty() && !landedKept) {
      if (std::optional<Raster32> landed = landedPixels(*b.half, b)) {
        kept_.put(b.landedKey, std::move(*landed));
      }
    }
  }
  backdrops_.clear();
}

std::optional<Raster32> Painter::landedPixels(Raster32& half, const Backdrop& b) {
  const bool opaque = std::all_of(half.pixels.begin(), half.pixels.end(),
                                  [](std::uint32_t argb) { return argb >> 24 == 0xff; });
  if (!opaque) return std::nullopt;  // blended, not copied: it depends on what lies under it
  // The same two linear stretches as stretched() and then the renderer's copy.
  Raster32 full{b.w, b.h, std::vector<std::uint32_t>(static_cast<std::size_t>(b.w) * b.h)};
  Raster32 landed{b.landedW, b.landedH,
                  std::vector<std::uint32_t>(static_cast<std::size_t>(b.landedW) * b.landedH)};
  auto stretch = [](Raster32& from, Raster32& to) {
    return stretchLinear(from.pixels.data(), from.w, from.h, from.w * 4, to.pixels.data(), to.w,
                         to.h, to.w * 4, SDL_PIXELFORMAT_RGB888);
  };
  if (!stretch(half, full)) return std::nullopt;
  if (b.landedW == b.w && b.landedH == b.h) return full;
  if (!stretch(full, landed)) return std::nullopt;
  return landed;
}

Painter::Raster Painter::stretched(const Raster& shown, Raster32& half) {
  // Stretched straight into the texture's own pixels: a static texture would be cleared,
  // then written from a copy.
  const Uint32 format = shown.opaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888;
  SDL_Texture* full =
      SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, shown.w, shown.h);
  void* pixels = nullptr;
  int pitch = 0;
  if (full == nullptr || SDL_LockTexture(full, nullptr, &pixels, &pitch) != 0) {
    SDL_DestroyTexture(full);
    return shown;
  }
  const bool done = stretchLinear(half.pixels.data(), half.w, half.h, half.w * 4, pixels, shown.w,
                                  shown.h, pitch, format);
  SDL_UnlockTexture(full);
  if (!done) {
    SDL_DestroyTexture(full);
    return shown;
  }
  SDL_SetTextureScaleMode(full, SDL_ScaleModeLinear);
  SDL_DestroyTexture(shown.texture);
  Raster raster = shown;
  raster.texture = full;
  return raster;
}

void Painter::pushGroup(float cx, float cy, float scale, float alpha) {
  groups_.push_back(transform().around(cx, cy, scale, alpha));
}

void Painter::popGroup() {
  if (groups_.size() > 1) groups_.pop_back();
}

SDL_FRect Painter::pixels(const Rect& r) const {
  const Rect m = transform().apply(r);
  return {box_.pixelX(m.x), box_.pixelY(m.y), m.w * box_.scale, m.h * box_.scale};
}

Painter::Raster Painter::texture(const Raster32& pixels) {
  const bool opaque = std::all_of(pixels.pixels.begin(), pixels.pixels.end(),
                                  [](std::uint32_t argb) { return argb >> 24 == 0xff; });
  Raster raster{nullptr, pixels.w, pixels.h, opaque};
  // An opaque raster in the window's own format is copied to it as it is, row by row.
  raster.texture =
      SDL_CreateTexture(renderer_, opaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888,
                        SDL_TEXTUREACCESS_STATIC, pixels.w, pixels.h);
  if (raster.texture != nullptr) {
    SDL_UpdateTexture(raster.texture, nullptr, pixels.pixels.data(), pixels.w * 4);
    SDL_SetTextureScaleMode(raster.texture, SDL_ScaleModeLinear);
  }
  return raster;
}

void Painter::remember(const std::string& key, Raster raster) {
  if (rasters_.size() >= kRasterLimit) {
    for (auto& [k, old] : rasters_) SDL_DestroyTexture(old.texture);
    rasters_.clear();
  }
  rasters_[key] = raster;
}

std::optional<Raster32> Painter::keptPixels(
    const std::string& diskKey, const std::function<std::optional<Raster32>()>& make) {
  if (std::optional<Raster32> stored = kept_.take(diskKey)) return stored;
  std::optional<Raster32> made = make();
  if (made) kept_.put(diskKey, *made);
  return made;
}

Painter::Raster Painter::kept(const std::string& diskKey,
                              const std::function<std::optional<Raster32>()>& make) {
  const std::optional<Raster32> pixels = keptPixels(diskKey, make);
  return pixels ? texture(*pixels) : Raster{};
}

void Painter::blit(const Raster& raster, const SDL_FRect& dest) {
  const float alpha = transform().alpha;
  if (raster.texture == nullptr || alpha <= 0.004f) return;
  const auto alphaMod = static_cast<Uint8>(std::clamp(alpha, 0.0f, 1.0f) * 255);
  SDL_SetTextureBlendMode(
      raster.texture, raster.opaque && alphaMod == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetTextureAlphaMod(raster.texture, alphaMod);
  SDL_RenderCopyF(renderer_, raster.texture, nullptr, &dest);
}

void Painter::noteLayer(const Rect& r) {
  const Rect m = transform().apply(r);
  if (m.x <= 0 && m.y <= 0 && m.x + m.w >= box_.screen.w && m.y + m.h >= box_.screen.h) ++layers_;
}

void Painter::fill(const Rect& r, Color color, float radius, bool shaded) {
  noteLayer(r);
  const SDL_FRect dest = pixels(r);
  if (radius <= 0 && !shaded) {
    // Plain rectangles (backdrops, bars) need no raster.
    const float a = static_cast<float>(color.a) * std::clamp(transform().alpha, 0.0f, 1.0f);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, static_cast<Uint8>(a));
    SDL_RenderFillRectF(renderer_, &dest);
    return;
  }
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
  auto source = svgSources_.find(path);
  if (source == svgSources_.end()) {
    std::string text = readFile(assetsDir_ + "/" + path + ".svg");
    source = svgSources_.emplace(path, std::move(text)).first;
  }
  if (source->second.empty()) return false;
  const int w = roundPx(r.w * box_.scale);
  const int h = roundPx(r.h * box_.scale);
  const std::string key = "svg:" + path + ":" + std::to_string(w) + "x" + std::to_string(h);
  auto it = rasters_.find(key);
  if (it == rasters_.end()) {
    // A sprite as large as a quarter of the screen is a backdrop of soft shapes: it is
    // rasterised at half the size and stretched once, which does not show and costs a
    // quarter of the time that otherwise dominates the first frame.
    const bool backdrop = r.w * r.h >= kLogicalWidth * kLogicalHeight / 4;
    const std::string& svg = source->second;
    char contentHash[17];
    std::snprintf(contentHash, sizeof contentHash, "%016llx",
                  static_cast<unsigned long long>(RasterCache::hash(svg)));
    const std::string diskKey = spriteKeyPrefix_ + contentHash + ' ' + std::to_string(w) + 'x' +
                                std::to_string(h) + (backdrop ? " backdrop half" : "");
    if (backdrop) {
      Backdrop& b = this->backdrop(key, diskKey, svg, w, h);
      if (putIntoWindow(b, r)) {
        noteLayer(r);
        return true;
      }
      b.half = halfBackdrop(diskKey, svg, w, h);
      remember(key, b.half ? halfTexture(*b.half, w, h) : Raster{});
    } else {
      remember(key,
               kept(diskKey, [&] { return argbOf(svgSurface(libraries_.image(), svg, w, h)); }));
    }
    it = rasters_.find(key);
  }
  if (it->second.texture == nullptr) return false;
  noteLayer(r);
  blit(it->second, pixels(r));
  return true;
}

Painter::Backdrop& Painter::backdrop(const std::string& key, const std::string& diskKey,
                                     const std::string& svg, int w, int h) {
  for (Backdrop& b : backdrops_) {
    if (b.key == key) return b;
  }
  return backdrops_.emplace_back(
      Backdrop{key, diskKey, svg, w, h, std::nullopt, {}, 0, 0, std::nullopt});
}

bool Painter::putIntoWindow(Backdrop& b, const Rect& r) {
  // Only the first frame: later ones copy the full-size texture that frameShown() makes.
  if (window_ == nullptr || firstFrameShown_ || transform().k != 1 || transform().alpha < 1) {
    return false;
  }
  // The renderer copies to whole pixels, truncating the rectangle it is given.
  const SDL_FRect dest = pixels(r);
  const SDL_Rect at{static_cast<int>(dest.x), static_cast<int>(dest.y), static_cast<int>(dest.w),
                    static_cast<int>(dest.h)};
  if (b.landedKey.empty()) {
    b.landedW = at.w;
    b.landedH = at.h;
    b.landedKey = b.diskKey + " landed " + std::to_string(at.w) + 'x' + std::to_string(at.h);
    b.landed = kept_.take(b.landedKey);
  }
  return b.landed && window_->put(*b.landed, at);
}

std::optional<Raster32> Painter::halfBackdrop(const std::string& diskKey, const std::string& svg,
                                              int w, int h) {
  // Kept at half size: a first frame with no pixels of it kept as they land stretches it as
  // it copies it, which costs less than making a full-size texture; frameShown() makes that
  // texture for the frames after it.
  return keptPixels(diskKey, [&] {
    std::optional<Raster32> made =
        argbOf(svgSurface(libraries_.image(), svg, std::max(1, w / 2), std::max(1, h / 2)));
    // A backdrop that covers its rectangle has edge pixels only part covered at a fractional
    // size, which let the bars' colour through as a dark seam. Made opaque, it is copied
    // instead of blended, at a fraction of the cost.
    auto covered = [](std::uint32_t argb) { return argb >> 24 >= 0x80; };
    if (made && std::all_of(made->pixels.begin(), made->pixels.end(), covered)) {
      for (std::uint32_t& argb : made->pixels) argb |= 0xff000000u;
    }
    return made;
  });
}

Painter::Raster Painter::halfTexture(const Raster32& half, int w, int h) {
  Raster raster = texture(half);
  raster.w = w;
  raster.h = h;
  return raster;
}

TTF_Font* Painter::font(bool bold, int pixelSize) {
  const auto key = std::make_pair(bold, pixelSize);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  const TextFunctions* ttf = libraries_.text();
  if (ttf == nullptr) return nullptr;
  TTF_Font* opened = ttf->openFont(fontFiles_[bold ? 1 : 0].c_str(), pixelSize);
  if (opened != nullptr) ttf->setWrappedAlign(opened, TTF_WRAPPED_ALIGN_CENTER);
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
    fitted = roundPx(size);
    TTF_Font* f = font(style.bold, fitted);
    if (f == nullptr) return nullptr;
    const TextFunctions& ttf = *libraries_.text();  // loaded: a font was opened
    int w = 0, h = 0;
    ttf.sizeUtf8(f, text.c_str(), &w, &h);
    const bool last = attempt == 15;
    if (w <= boxW && (h <= boxH || last)) {
      surface = ttf.renderBlended(f, text.c_str(), color);
    } else if (breakable && (widestWord(ttf, f, text) <= static_cast<std::size_t>(boxW) || last)) {
      SDL_Surface* wrapped =
          ttf.renderBlendedWrapped(f, text.c_str(), color, static_cast<Uint32>(boxW));
      if (wrapped != nullptr && (wrapped->h <= boxH || last)) {
        surface = wrapped;
      } else {
        SDL_FreeSurface(wrapped);
      }
    } else if (last) {
      surface = ttf.renderBlended(f, text.c_str(), color);
    }
  }
  return surface;
}

void Painter::text(std::string_view utf8, const Rect& r, const draw::TextStyle& style) {
  if (utf8.empty() || !hasFonts()) return;
  const int boxW = roundPx(r.w * box_.scale);
  const int boxH = roundPx(r.h * box_.scale);
  std::ostringstream key;
  key << "text:" << boxW << 'x' << boxH << ':' << style.size << ':' << style.bold << ':'
      << hex(style.color) << int{style.color.a} << ':' << utf8;
  auto it = rasters_.find(key.str());
  if (it == rasters_.end()) {
    // The window's scale, exactly: the font's pixel size and every shrink step follow it.
    char scale[32];
    std::snprintf(scale, sizeof scale, "%a", static_cast<double>(box_.scale));
    const std::string diskKey = textKeyPrefix_ + scale + ' ' + key.str();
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
