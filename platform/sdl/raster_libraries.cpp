// The two libraries through SDL_LoadObject, by their sonames.
#include "platform/sdl/raster_libraries.h"

namespace platform::sdl {
namespace {

// `name` of `object` into `slot`; false when it is missing.
template <typename F>
bool bind(void* object, const char* name, F& slot) {
  // F is deduced from the slot, whose type comes from the library header's own declaration, so the
  // cast cannot drift from it; a failed lookup still overwrites the slot with null.
  slot = reinterpret_cast<F>(SDL_LoadFunction(object, name));
  return slot != nullptr;
}

void* open(const char* soname) {
  void* object = SDL_LoadObject(soname);
  if (object == nullptr) SDL_Log("%s cannot be loaded: %s", soname, SDL_GetError());
  return object;
}

}  // namespace

// Each quit pointer is non-null only after its library was bound and its init called, so a library
// that was never asked for, or failed to load, is skipped here.
RasterLibraries::~RasterLibraries() {
  if (textQuit_ != nullptr) textQuit_();
  if (imageQuit_ != nullptr) imageQuit_();
}

const ImageFunctions* RasterLibraries::image() {
  if (!imageTried_) {
    // Set before the attempt, so a failure is remembered too and later calls return nullptr
    // without trying again.
    imageTried_ = true;
    imageObject_ = open("libSDL2_image-2.0.so.0");
    decltype(&IMG_Init) init = nullptr;
    if (imageObject_ != nullptr && bind(imageObject_, "IMG_Init", init) &&
        bind(imageObject_, "IMG_Quit", imageQuit_) &&
        bind(imageObject_, "IMG_LoadSizedSVG_RW", image_.loadSizedSvg) &&
        bind(imageObject_, "IMG_SavePNG_RW", image_.savePng)) {
      init(0);  // SVG and PNG need no optional library
    } else {
      // The chain stops at the first missing function, perhaps after IMG_Quit was bound; clearing
      // it keeps the destructor from quitting a library that was never started.
      imageQuit_ = nullptr;
      imageObject_ = nullptr;
    }
  }
  return imageObject_ != nullptr ? &image_ : nullptr;
}

const TextFunctions* RasterLibraries::text() {
  if (!textTried_) {
    textTried_ = true;
    textObject_ = open("libSDL2_ttf-2.0.so.0");
    decltype(&TTF_Init) init = nullptr;
    const bool bound =
        textObject_ != nullptr && bind(textObject_, "TTF_Init", init) &&
        bind(textObject_, "TTF_Quit", textQuit_) &&
        bind(textObject_, "TTF_OpenFont", text_.openFont) &&
        bind(textObject_, "TTF_CloseFont", text_.closeFont) &&
        bind(textObject_, "TTF_SetFontWrappedAlign", text_.setWrappedAlign) &&
        bind(textObject_, "TTF_SizeUTF8", text_.sizeUtf8) &&
        bind(textObject_, "TTF_RenderUTF8_Blended", text_.renderBlended) &&
        bind(textObject_, "TTF_RenderUTF8_Blended_Wrapped", text_.renderBlendedWrapped);
    // init is called only when every lookup succeeded, so it cannot be null here.
    if (!bound || init() != 0) {
      // With a null object, open() has already logged the reason.
      if (textObject_ != nullptr) SDL_Log("SDL_ttf cannot start: %s", SDL_GetError());
      textQuit_ = nullptr;
      textObject_ = nullptr;
    }
  }
  return textObject_ != nullptr ? &text_ : nullptr;
}

}  // namespace platform::sdl
