// The SDL2 backend: the window, the main loop, input, and the desktop services.
//
// Each service of the headless backend has its desktop form here: preferences and the save
// file in a data directory (the user's XDG data folder unless one is given), held by one game at
// a time and written atomically, with what becomes of them drawn over the game; sound
// on SDL's core audio, silent without a device; sprites from assets/Sprites/*.svg; the system
// services in desktop_system.h; house ads (platform/house_ads.h); and, since the desktop has no
// Android, the simulated device (platform/simulated_android.h), whose share intents open the
// messaging app's page and fill the clipboard (desktop_share.h).
//
// The loop draws only when something changed (input, a window event, a delayed step that
// came due) or while an animation runs, and otherwise sleeps in SDL_WaitEventTimeout until
// the next delayed step is due, so an idle game costs no CPU.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/disk_files.h"
#include "platform/draw/letterbox.h"
#include "platform/draw/notice_overlay.h"
#include "platform/draw/tree_renderer.h"
#include "platform/engine.h"
#include "platform/frame_loop.h"
#include "platform/house_ads.h"
#include "platform/sdl/desktop_share.h"
#include "platform/sdl/desktop_system.h"
#include "platform/sdl/draw_size.h"
#include "platform/sdl/painter.h"
#include "platform/sdl/raster_cache.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/seeded_random.h"
#include "platform/service_stack.h"
#include "platform/simulated_android.h"
#include "platform/storage_notices.h"

// SDL's own types, declared as SDL declares them, so that nothing that includes this header
// sees SDL's.
struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
union SDL_Event;

namespace platform::sdl {

class SdlApp {
 public:
  struct Options {
    std::string title;  // the window's title
    // The user's data folder is $XDG_DATA_HOME/organization/application, where SDL_GetPrefPath
    // puts it (~/.local/share when the variable holds no absolute path).
    std::string dataOrganization;
    std::string dataApplication;
    std::string dataDir;                // empty: the user's data folder
    // Where rasters are kept between runs; empty: "rasters" in the user's cache folder
    // ($XDG_CACHE_HOME or ~/.cache, then the data application's name).
    std::string cacheDir;
    bool keepRasters = true;            // false: nothing is kept on disk
    bool recordTexts = false;           // true: the painter keeps each frame's texts (tests)
    std::string assetsDir;              // empty: "assets" beside the executable, or ../share/soz
    std::optional<std::uint64_t> seed;  // none: seeded from the OS
    int firstScene = 0;
    HouseAdSettings ads;
    bool hidden = false;  // no window on screen (screenshots)
    int width = 0;        // the window's first size; 0: as large as fits the screen
    int height = 0;
    int maxDrawSide = kMaxDrawSide;  // a longer side of the window is drawn smaller, scaled up
    std::string androidPlayerClass;  // the app's, for the simulated Android device
    bool reducedMotion = false;      // fades in place of pops and shakes
    StorageNotices notices;          // what the player is told about the files
  };

  // Opens the window and starts the first scene; throws std::runtime_error when SDL, SDL_ttf,
  // the window or the fonts cannot be set up.
  SdlApp(SceneBuilder builder, Options options);
  ~SdlApp();
  SdlApp(const SdlApp&) = delete;
  SdlApp& operator=(const SdlApp&) = delete;

  // Runs in real time until the window is closed or the process is asked to end.
  void run();
  // One pass of the loop with a fixed time step and no waiting: the frame, the input that
  // is queued, a redraw. Screenshots and tests step the game this way.
  void step(double dt);
  bool quitRequested() const { return quit_; }

  // The current frame, drawn and read back from the renderer at its real pixel size;
  // nullptr on failure. The caller frees it.
  SDL_Surface* capture();
  bool savePng(const std::string& path);

  Engine& engine() { return *stack_.engine; }
  HouseAds& ads() { return *stack_.ads; }
  SdlAudio& audio() { return *stack_.audio; }
  SDL_Window* window() const { return window_; }
  // The mapping between drawn pixels and logical coordinates of the last frame drawn; a drawn
  // pixel is drawScale() x drawScale() pixels of the renderer.
  const draw::Letterbox& letterbox() const { return box_; }
  int drawScale() const { return drawScale_; }
  // The painter of the window, as it drew the last frame.
  const Painter& painter() const { return *painter_; }
  const std::string& dataDir() const { return dataDir_; }
  // Another game holds the data folder: this window shows so and writes nothing.
  bool folderInUse() const { return stack_.files->inUseElsewhere(); }
  // The notices about the files on screen, and where and how they show.
  const NoticeBoard& notices() const { return notices_; }
  const draw::NoticeOverlay& noticeOverlay() const { return noticeOverlay_; }
  // Frames drawn so far.
  long framesDrawn() const { return framesDrawn_; }

 private:
  struct SdlLibraries {
    SdlLibraries();
    ~SdlLibraries();
  };

  void iterate(double dt, const std::vector<SDL_Event>& events);
  // An SDL event as the loop's input, if it is input; window and quit events act here.
  void translate(const SDL_Event& event, std::vector<Input>& inputs);
  Input pointer(Input::Kind kind, std::int64_t id, float windowX, float windowY) const;
  // The letterbox of the window's present drawing size, and the engine's screen of its shape.
  void fitWindow();
  void draw();    // render, then present
  void render();  // the frame, without presenting it
  // Window coordinates of an event to logical coordinates.
  void toLogical(float windowX, float windowY, float& x, float& y) const;
  // Whether the loop has anything to do before the next event.
  bool busy() const;
  std::optional<double> nextWake() const;

  static std::filesystem::path rasterDir(const Options& options);

  SdlLibraries libraries_;
  Options options_;
  RasterCache cache_;
  std::string dataDir_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<Painter> painter_;
  std::unique_ptr<draw::TreeRenderer> tree_;
  draw::Letterbox box_;
  int drawScale_ = 1;
  NoticeBoard notices_;  // before the stack: its files tell it what becomes of them
  draw::NoticeOverlay noticeOverlay_{notices_, options_.notices};

  ServiceStack<DiskFiles, DesktopSystem, SdlAudio, SeededRandom, HouseAds, SimulatedAndroid,
               DesktopShare>
      stack_;  // last: its scene's controllers use everything above

  std::unique_ptr<FrameLoop> loop_;  // after the stack: it runs the stack's engine

  const Scene* drawnScene_ = nullptr;
  bool quit_ = false;
  long framesDrawn_ = 0;
};

}  // namespace platform::sdl
