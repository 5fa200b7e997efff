// The desktop main loop: events in, frames, drawing only when needed, sleeping otherwise.
#include "platform/sdl/sdl_app.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <stdexcept>

#include "platform/draw/ad_overlay.h"
#include "platform/sdl/first_frame_mark.h"
#include "platform/sdl/window_title.h"
#include "platform/text.h"
#include "platform/user_folders.h"

namespace platform::sdl {
namespace {

constexpr double kFrameSeconds = 1.0 / 60;
constexpr Color kBars{28, 24, 44, 255};

std::runtime_error failure(const std::string& what) {
  return std::runtime_error(what + ": " + SDL_GetError());
}

std::string basePath() {
  char* base = SDL_GetBasePath();
  std::string path = base != nullptr ? base : "./";
  SDL_free(base);
  return path;
}

// The assets: bin/assets beside the executable in a build tree; installed, share/soz of the
// prefix the executable's bin/ lies in, wherever that prefix was moved.
std::string assetsPath() {
  const std::filesystem::path base = basePath();
  std::error_code ignored;
  if (std::filesystem::is_directory(base / "assets", ignored)) return (base / "assets").string();
  return (base / ".." / "share" / "soz").lexically_normal().string();
}

// The user's data folder for the application, where SDL_GetPrefPath puts it, by the XDG base
// directory rules.
std::string prefPath(const std::string& organization, const std::string& application) {
  const std::filesystem::path data = userDataFolder();
  if (data.empty()) {
    throw std::runtime_error("no data folder: neither XDG_DATA_HOME nor HOME names one; use --data-dir");
  }
  return (data / organization / application).string();
}

// The first window size: portrait 9:16, as tall as the usable screen allows (at most the
// logical size), leaving room for the window frame.
void firstWindowSize(int& w, int& h) {
  SDL_Rect usable{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
    w = 450;
    h = 800;
    return;
  }
  const draw::WindowSize size = draw::firstWindowSize(usable.w, usable.h);
  w = size.w;
  h = size.h;
}

// On Linux a GPU shows up as a DRM device. Without one, the only "accelerated" renderer is
// OpenGL on Mesa's software rasteriser, which costs about 100 MB and 100 ms before the first
// frame to draw what SDL's software renderer draws as well.
bool withoutGpu() {
#ifdef __linux__
  std::error_code ignored;
  return !std::filesystem::exists("/dev/dri", ignored);
#else
  return false;
#endif
}

SDL_Renderer* createRenderer(SDL_Window* window) {
  // A renderer chosen by the user (SDL_RENDER_DRIVER) is SDL's to pick.
  const bool chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
  if (chosen || !withoutGpu()) {
    if (SDL_Renderer* accelerated = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED)) {
      return accelerated;
    }
  }
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

}  // namespace

SdlApp::SdlLibraries::SdlLibraries() {
  // Without a GPU the window surface would otherwise load Mesa just to present a software
  // frame; shared memory presents it as well at a fraction of the cost.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) throw failure("SDL cannot start");
  if (TTF_Init() != 0) {
    const std::runtime_error error = failure("SDL_ttf cannot start");
    SDL_Quit();
    throw error;
  }
}

SdlApp::SdlLibraries::~SdlLibraries() {
  TTF_Quit();
  SDL_Quit();
}

std::filesystem::path SdlApp::rasterDir(const Options& options) {
  if (!options.keepRasters) return {};
  if (!options.cacheDir.empty()) return options.cacheDir;
  const std::filesystem::path cache = userCacheFolder();
  return cache.empty() ? cache : cache / options.dataApplication / "rasters";
}

SdlApp::SdlApp(SceneBuilder builder, Options options)
    : options_(std::move(options)), cache_(rasterDir(options_)) {
  const std::string assets = options_.assetsDir.empty() ? assetsPath() : options_.assetsDir;
  dataDir_ = options_.dataDir.empty()
                 ? prefPath(options_.dataOrganization, options_.dataApplication)
                 : options_.dataDir;

  int w = options_.width, h = options_.height;
  if (w <= 0 || h <= 0) firstWindowSize(w, h);
  Uint32 flags = SDL_WINDOW_RESIZABLE;
  if (options_.hidden) flags |= SDL_WINDOW_HIDDEN;
  window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             w, h, flags);
  if (window_ == nullptr) throw failure("cannot open a window");
  renderer_ = createRenderer(window_);
  if (renderer_ == nullptr) {
    SDL_DestroyWindow(window_);
    throw failure("cannot draw in the window");
  }
  try {
    painter_ = std::make_unique<Painter>(renderer_, assets, cache_);
  } catch (...) {
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    throw;
  }
  painter_->recordTexts(options_.recordTexts);
  tree_ = std::make_unique<draw::TreeRenderer>(*painter_);
  tree_->setReducedMotion(options_.reducedMotion);
  // Pointer motion changes nothing on screen: it must not wake the loop.
  SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
  SDL_EventState(SDL_FINGERMOTION, SDL_IGNORE);

  stack_.files = std::make_unique<DiskFiles>(dataDir_);
  // A second window on the folder shows only that the game is open in another; its game reads
  // but writes nothing.
  if (stack_.files->lock() == DiskFiles::Lock::InUse) notices_.show(StorageNotice::FolderInUse);
  stack_.files->setEvents({[this](bool stored) { notices_.written(stored); },
                           [this] { notices_.show(StorageNotice::Unreadable); },
                           [this] { notices_.show(StorageNotice::CopyKept); }});
  stack_.system = std::make_unique<DesktopSystem>();
  stack_.system->setReducedMotion(options_.reducedMotion);
  stack_.audio = std::make_unique<SdlAudio>(assets + "/sounds");
  stack_.random = std::make_unique<SeededRandom>(options_.seed);
  stack_.ads = std::make_unique<HouseAds>(options_.ads);
  stack_.shareTarget = std::make_unique<DesktopShare>();
  stack_.android =
      std::make_unique<SimulatedAndroid>(options_.androidPlayerClass, *stack_.shareTarget);
  stack_.start(std::move(builder), options_.firstScene);
  loop_ = std::make_unique<FrameLoop>(*stack_.engine, *stack_.ads, draw::adCloseControl);
}

SdlApp::~SdlApp() {
  loop_.reset();
  stack_.engine.reset();
  tree_.reset();
  painter_.reset();
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
}

void SdlApp::run() {
  // The first frame is drawn before any event is taken: the events of a window just mapped
  // (focus, the keyboard's state) cost round trips to the X server, and change nothing on it.
  if (framesDrawn_ == 0) iterate(0, {});
  Uint64 last = SDL_GetPerformanceCounter();
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  std::vector<SDL_Event> events;
  while (!quit_) {
    int timeout = -1;  // wait for an event however long it takes
    const double sinceLast = static_cast<double>(SDL_GetPerformanceCounter() - last) / frequency;
    if (busy()) {
      // `last` is when the previous frame began: wait out the rest of its frame time.
      timeout = static_cast<int>(std::max(0.0, (kFrameSeconds - sinceLast) * 1000));
    } else if (auto wake = nextWake()) {
      const double wait = *wake - stack_.engine->now() - sinceLast;
      timeout = static_cast<int>(std::clamp(std::ceil(wait * 1000), 0.0, 3600e3));
    }
    events.clear();
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, timeout) != 0) {
      events.push_back(event);
      while (SDL_PollEvent(&event) != 0) events.push_back(event);
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    const double dt = static_cast<double>(now - last) / frequency;
    last = now;
    iterate(dt, events);
  }
}

void SdlApp::step(double dt) {
  std::vector<SDL_Event> events;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) events.push_back(event);
  iterate(dt, events);
}

void SdlApp::iterate(double dt, const std::vector<SDL_Event>& events) {
  fitWindow();
  std::vector<Input> inputs;
  for (const SDL_Event& event : events) translate(event, inputs);
  noticeOverlay_.route(*stack_.engine, stack_.ads->covering(), inputs);
  loop_->pass(dt, inputs);
  draw();
  stack_.audio->update(stack_.engine->now());
}

bool SdlApp::busy() const { return loop_->busy(stack_.audio->nextWake()) || tree_->animating(); }

std::optional<double> SdlApp::nextWake() const { return loop_->nextWake(stack_.audio->nextWake()); }

void SdlApp::toLogical(float windowX, float windowY, float& x, float& y) const {
  int ww = 1, wh = 1, pw = 1, ph = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(renderer_, &pw, &ph);
  const float scale = static_cast<float>(drawScale_);
  x = box_.logicalX(windowX * static_cast<float>(pw) / static_cast<float>(std::max(ww, 1)) / scale);
  y = box_.logicalY(windowY * static_cast<float>(ph) / static_cast<float>(std::max(wh, 1)) / scale);
}

Input SdlApp::pointer(Input::Kind kind, std::int64_t id, float windowX, float windowY) const {
  Input input{kind, id};
  toLogical(windowX, windowY, input.x, input.y);
  return input;
}

void SdlApp::translate(const SDL_Event& event, std::vector<Input>& inputs) {
  // The mouse as a pointer of its own beside the fingers' ids.
  constexpr std::int64_t kMouse = std::numeric_limits<std::int64_t>::min();
  switch (event.type) {
    case SDL_QUIT: quit_ = true; break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        inputs.push_back(Input::focusChange(true));
      }
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        inputs.push_back(Input::focusChange(false));
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touches arrive as finger events; their mouse echoes are ignored.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
      inputs.push_back(
          pointer(event.type == SDL_MOUSEBUTTONDOWN ? Input::Kind::Down : Input::Kind::Up, kMouse,
                  static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP: {
      int w = 0, h = 0;
      SDL_GetWindowSize(window_, &w, &h);
      inputs.push_back(pointer(event.type == SDL_FINGERDOWN ? Input::Kind::Down : Input::Kind::Up,
                               event.tfinger.fingerId, event.tfinger.x * static_cast<float>(w),
                               event.tfinger.y * static_cast<float>(h)));
      break;
    }
    case SDL_TEXTINPUT:
      if (auto typed = fromUtf8(event.text.text)) {
        for (char16_t letter : *typed) {
          // A space is the Space key's, which activates the focused control.
          if (letter != u' ') inputs.push_back(Input::keyPress({KeyPress::Kind::Letter, letter}));
        }
      }
      break;
    case SDL_KEYDOWN:
      switch (event.key.keysym.sym) {
        case SDLK_BACKSPACE: inputs.push_back(Input::keyPress({KeyPress::Kind::Backspace})); break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: inputs.push_back(Input::keyPress({KeyPress::Kind::Enter})); break;
        case SDLK_ESCAPE: inputs.push_back(Input::keyPress({KeyPress::Kind::Escape})); break;
        case SDLK_AC_BACK: inputs.push_back(Input::keyPress({KeyPress::Kind::Back})); break;
        case SDLK_TAB:
          inputs.push_back(
              Input::keyPress({(event.key.keysym.mod & KMOD_SHIFT) != 0 ? KeyPress::Kind::BackTab
                                                                        : KeyPress::Kind::Tab}));
          break;
        case SDLK_LEFT: inputs.push_back(Input::keyPress({KeyPress::Kind::Left})); break;
        case SDLK_RIGHT: inputs.push_back(Input::keyPress({KeyPress::Kind::Right})); break;
        case SDLK_UP: inputs.push_back(Input::keyPress({KeyPress::Kind::Up})); break;
        case SDLK_DOWN: inputs.push_back(Input::keyPress({KeyPress::Kind::Down})); break;
        case SDLK_SPACE: inputs.push_back(Input::keyPress({KeyPress::Kind::Space})); break;
        case SDLK_F11: {
          const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
          SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
          break;
        }
        default: break;
      }
      break;
    default: break;
  }
}

void SdlApp::draw() {
  render();
  SDL_RenderPresent(renderer_);
  markFirstFrame();
  if (framesDrawn_ == 0) {
    // Round trips to the X server that the first frame need not wait for.
    setWindowTitle(window_, options_.title);
    SDL_SetWindowMinimumSize(window_, 270, 270);
  }
  painter_->frameShown();
  ++framesDrawn_;
}

void SdlApp::fitWindow() {
  int pw = 1, ph = 1;
  SDL_GetRendererOutputSize(renderer_, &pw, &ph);
  const DrawSize drawn = drawSize(pw, ph, options_.maxDrawSide);
  if (drawn.factor != drawScale_) {
    drawScale_ = drawn.factor;
    SDL_RenderSetScale(renderer_, static_cast<float>(drawScale_), static_cast<float>(drawScale_));
  }
  box_ = draw::Letterbox::fit(drawn.w, drawn.h);
  tree_->fitTo(box_);
  stack_.engine->setScreen(box_.screen);
}

void SdlApp::render() {
  painter_->begin(box_);
  if (stack_.engine->hasScene() && &stack_.engine->scene() != drawnScene_) {
    drawnScene_ = &stack_.engine->scene();
    tree_->reset();
  }

  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, kBars.r, kBars.g, kBars.b, 255);
  SDL_RenderClear(renderer_);
  // The backdrops cover the bars (draw/backdrop.h); the rest lies on the screen.
  Engine& engine = *stack_.engine;
  if (engine.hasScene()) {
    tree_->draw(engine.scene().root(), engine.now(), loop_->pressed(), engine.focused());
  }
  draw::drawAds(*painter_, *stack_.ads, box_, loop_->adCloseFocused());
  noticeOverlay_.draw(*painter_, engine);
}

SDL_Surface* SdlApp::capture() {
  // What a presented frame leaves in the renderer is undefined: draw the same frame again.
  fitWindow();
  render();
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) return nullptr;
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels,
                           surface->pitch) != 0) {
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return surface;
}

bool SdlApp::savePng(const std::string& path) {
  SDL_Surface* surface = capture();
  if (surface == nullptr) return false;
  // Through a stream of ours: SDL's own closes the file without asking whether the bytes got
  // there (a full disk).
  std::FILE* file = std::fopen(path.c_str(), "wb");
  SDL_RWops* out = file != nullptr ? SDL_RWFromFP(file, SDL_FALSE) : nullptr;
  bool saved = out != nullptr && IMG_SavePNG_RW(surface, out, 1) == 0;
  SDL_FreeSurface(surface);
  if (file == nullptr) return false;
  saved = std::fflush(file) == 0 && std::ferror(file) == 0 && saved;
  return std::fclose(file) == 0 && saved;
}

}  // namespace platform::sdl
