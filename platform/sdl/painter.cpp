// Rounded fills, sprites and text, rasterised at the window's pixel size and cached.
#include "platform/sdl/painter.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace platform::sdl {
namespace {

// Rasters are small; past this many (after many levels or resizes) they are all made anew.
constexpr std::size_t kRasterLimit = 600;

int roundPx(float v) { return std::max(1, static_cast<int>(std::lround(v))); }

std::string hex(Color c) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", c.r, c.g, c.b);
  return buffer;
}

Color darker(Color c, float f) {
  auto d = [f](std::uint8_t v) { return static_cast<std::uint8_t>(static_cast<float>(v) * f); };
  return {d(c.r), d(c.g), d(c.b), c.a};
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

SDL_Surface* svgSurface(const std::string& svg, int w, int h) {
  SDL_RWops* source = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  SDL_Surface* surface = IMG_LoadSizedSVG_RW(source, w, h);
  SDL_RWclose(source);
  return surface;
}

// The SVG of a rounded fill of w x h pixels.
std::string fillSvg(int w, int h, Color color, float radius, bool shaded) {
  std::ostringstream svg;
  const float opacity = static_cast<float>(color.a) / 255.0f;
  const float r = std::min(radius, static_cast<float>(std::min(w, h)) / 2);
  svg << "<svg xmlns='http://www.w3.org/2000/svg' width='" << w << "' height='" << h
      << "' viewBox='0 0 " << w << ' ' << h << "'>";
  if (shaded) {
    const float edge = std::max(2.0f, static_cast<float>(h) * 0.07f);
    svg << "<defs><linearGradient id='g' gradientUnits='userSpaceOnUse' x1='0' y1='0' x2='0' y2='"
        << h << "'><stop offset='0' stop-color='#ffffff' stop-opacity='0.28'/>"
        << "<stop offset='0.55' stop-color='#ffffff' stop-opacity='0'/></linearGradient></defs>"
        << "<rect width='" << w << "' height='" << h << "' rx='" << r << "' fill='"
        << hex(darker(color, 0.72f)) << "' fill-opacity='" << opacity << "'/>"
        << "<rect width='" << w << "' height='" << (static_cast<float>(h) - edge) << "' rx='" << r
        << "' fill='" << hex(color) << "' fill-opacity='" << opacity << "'/>"
        << "<rect width='" << w << "' height='" << (static_cast<float>(h) - edge) << "' rx='" << r
        << "' fill='url(#g)'/>";
  } else {
    svg << "<rect width='" << w << "' height='" << h << "' rx='" << r << "' fill='" << hex(color)
        << "' fill-opacity='" << opacity << "'/>";
  }
  svg << "</svg>";
  return svg.str();
}

std::size_t widestWord(TTF_Font* font, std::string_view text) {
  int widest = 0;
  std::size_t start = 0;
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

Painter::Painter(SDL_Renderer* renderer, std::string assetsDir)
    : renderer_(renderer), assetsDir_(std::move(assetsDir)) {
  // A build tree carries the fonts among its assets; an installed game reads the system's
  // font package, which the .deb depends on.
  for (const std::string& dir : {assetsDir_ + "/fonts", std::string(SOZ_SYSTEM_FONTS_DIR)}) {
    const std::string regular = dir + "/DejaVuSans.ttf";
    const std::string bold = dir + "/DejaVuSans-Bold.ttf";
    if (std::ifstream(regular).good() && std::ifstream(bold).good()) {
      fontFiles_[0] = regular;
      fontFiles_[1] = bold;
      return;
    }
  }
  SDL_Log("font files missing under %s/fonts and %s: text is not drawn", assetsDir_.c_str(),
          SOZ_SYSTEM_FONTS_DIR);
}

Painter::~Painter() {
  for (auto& [key, raster] : rasters_) SDL_DestroyTexture(raster.texture);
  for (auto& [key, font] : fonts_) TTF_CloseFont(font);
}

void Painter::begin(const draw::Letterbox& box) {
  groups_.resize(1);
  textsDrawn_.clear();
  layers_ = 0;
  if (box == box_) return;
  box_ = box;
  for (auto& [key, raster] : rasters_) SDL_DestroyTexture(raster.texture);
  rasters_.clear();
  for (auto& [key, font] : fonts_) TTF_CloseFont(font);
  fonts_.clear();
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

Painter::Raster Painter::fromSurface(SDL_Surface* surface) {
  Raster raster;
  if (surface == nullptr) return raster;
  raster.w = surface->w;
  raster.h = surface->h;
  raster.texture = SDL_CreateTextureFromSurface(renderer_, surface);
  SDL_FreeSurface(surface);
  if (raster.texture != nullptr) {
    SDL_SetTextureBlendMode(raster.texture, SDL_BLENDMODE_BLEND);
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

Painter::Raster Painter::rasterSvg(const std::string& svg, int w, int h) {
  return fromSurface(svgSurface(svg, w, h));
}

Painter::Raster Painter::rasterStretched(const std::string& svg, int w, int h) {
  SDL_Surface* half = svgSurface(svg, std::max(1, w / 2), std::max(1, h / 2));
  if (half == nullptr) return {};
  SDL_Surface* full = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, half->format->format);
  if (full != nullptr && SDL_SoftStretchLinear(half, nullptr, full, nullptr) != 0) {
    SDL_FreeSurface(full);
    full = nullptr;
  }
  SDL_FreeSurface(half);
  return fromSurface(full);
}

void Painter::blit(const Raster& raster, const SDL_FRect& dest) {
  const float alpha = transform().alpha;
  if (raster.texture == nullptr || alpha <= 0.004f) return;
  SDL_SetTextureAlphaMod(raster.texture, static_cast<Uint8>(std::clamp(alpha, 0.0f, 1.0f) * 255));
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
    remember(key.str(), rasterSvg(fillSvg(w, h, color, radiusPx, shaded), w, h));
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
    remember(key, backdrop ? rasterStretched(svg, w, h) : rasterSvg(svg, w, h));
    it = rasters_.find(key);
  }
  if (it->second.texture == nullptr) return false;
  noteLayer(r);
  blit(it->second, pixels(r));
  return true;
}

TTF_Font* Painter::font(bool bold, int pixelSize) {
  const auto key = std::make_pair(bold, pixelSize);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  TTF_Font* opened = TTF_OpenFont(fontFiles_[bold ? 1 : 0].c_str(), pixelSize);
  if (opened != nullptr) TTF_SetFontWrappedAlign(opened, TTF_WRAPPED_ALIGN_CENTER);
  fonts_[key] = opened;
  return opened;
}

Painter::Raster Painter::layoutText(std::string_view utf8, int boxW, int boxH,
                                    const draw::TextStyle& style) {
  const std::string text(utf8);
  const SDL_Color color{style.color.r, style.color.g, style.color.b, style.color.a};
  const bool breakable = text.find(' ') != std::string::npos;
  float size = style.size * box_.scale;
  SDL_Surface* surface = nullptr;
  int fitted = 0;
  // Shrink in steps of a tenth until the text fits its box, at most to a fifth of its size.
  for (int attempt = 0; attempt < 16 && surface == nullptr; ++attempt, size *= 0.9f) {
    fitted = roundPx(size);
    TTF_Font* f = font(style.bold, fitted);
    if (f == nullptr) return {};
    int w = 0, h = 0;
    TTF_SizeUTF8(f, text.c_str(), &w, &h);
    const bool last = attempt == 15;
    if (w <= boxW && (h <= boxH || last)) {
      surface = TTF_RenderUTF8_Blended(f, text.c_str(), color);
    } else if (breakable && (widestWord(f, text) <= static_cast<std::size_t>(boxW) || last)) {
      SDL_Surface* wrapped =
          TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), color, static_cast<Uint32>(boxW));
      if (wrapped != nullptr && (wrapped->h <= boxH || last)) {
        surface = wrapped;
      } else {
        SDL_FreeSurface(wrapped);
      }
    } else if (last) {
      surface = TTF_RenderUTF8_Blended(f, text.c_str(), color);
    }
  }
  Raster raster = fromSurface(surface);
  raster.fontPixels = fitted;
  return raster;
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
    remember(key.str(), layoutText(utf8, boxW, boxH, style));
    it = rasters_.find(key.str());
  }
  const Raster& raster = it->second;
  const SDL_FRect box = pixels(r);
  const float w = static_cast<float>(raster.w) * transform().k;
  const float h = static_cast<float>(raster.h) * transform().k;
  const SDL_FRect dest{box.x + (box.w - w) / 2, box.y + (box.h - h) / 2, w, h};
  blit(raster, dest);
  Color shown = style.color;
  shown.a = static_cast<std::uint8_t>(static_cast<float>(shown.a) * transform().alpha);
  textsDrawn_.push_back(
      {std::string(utf8), {dest.x, dest.y, dest.w, dest.h}, raster.fontPixels, style.bold, shown,
       layers_});
}

}  // namespace platform::sdl
