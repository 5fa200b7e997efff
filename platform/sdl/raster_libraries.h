// SDL2_image and SDL2_ttf, loaded the first time a raster has to be made. A warm start, whose
// rasters all come from the disk cache (kept_rasters.h), never loads them or the two dozen
// libraries they bring (image formats, FreeType, HarfBuzz, GLib): about 4 ms of start-up.
#pragma once

#include <SDL_image.h>
#include <SDL_ttf.h>

namespace platform::sdl {

struct ImageFunctions {
  decltype(&IMG_LoadSizedSVG_RW) loadSizedSvg;
  decltype(&IMG_SavePNG_RW) savePng;
};

struct TextFunctions {
  decltype(&TTF_OpenFont) openFont;
  decltype(&TTF_CloseFont) closeFont;
  decltype(&TTF_SetFontWrappedAlign) setWrappedAlign;
  decltype(&TTF_SizeUTF8) sizeUtf8;
  decltype(&TTF_RenderUTF8_Blended) renderBlended;
  decltype(&TTF_RenderUTF8_Blended_Wrapped) renderBlendedWrapped;
};

class RasterLibraries {
 public:
  RasterLibraries() = default;
  // Shuts down what was started; the libraries stay mapped until the process ends.
  ~RasterLibraries();
  RasterLibraries(const RasterLibraries&) = delete;
  RasterLibraries& operator=(const RasterLibraries&) = delete;

  // The library's functions, loaded and started on the first call; nullptr when the library
  // cannot be loaded (the reason is logged once).
  const ImageFunctions* image();
  const TextFunctions* text();

 private:
  bool imageTried_ = false, textTried_ = false;
  void* imageObject_ = nullptr;
  void* textObject_ = nullptr;
  ImageFunctions image_{};
  TextFunctions text_{};
  decltype(&IMG_Quit) imageQuit_ = nullptr;
  decltype(&TTF_Quit) textQuit_ = nullptr;
};

}  // namespace platform::sdl
