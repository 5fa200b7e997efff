// The SDL2 backend: the window, the main loop, input, and the desktop services.
//
// Each service of the headless backend has its desktop form here: preferences and the save
// file in a data directory (SDL_GetPrefPath unless one is given), written atomically; sound
// through SDL2_mixer, silent without a device; sprites from assets/Sprites/*.svg; the system
// services in desktop_system.h; house ads (platform/house_ads.h); and, since the desktop has no
// Android, the same simulated device the headless backend uses.
//
// The loop draws only when something changed (input, a window event, a delayed step that
// came due) or while an animation runs, and otherwise sleeps in SDL_WaitEventTimeout until
// the next delayed step is due, so an idle game costs no CPU.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/disk_files.h"
#include "platform/draw/letterbox.h"
#include "platform/draw/tree_renderer.h"
#include "platform/engine.h"
#include "platform/headless/simulated_android.h"
#include "platform/house_ads.h"
#include "platform/service_stack.h"
#include "platform/sdl/desktop_system.h"
#include "platform/sdl/mixer_audio.h"
#include "platform/sdl/painter.h"

namespace platform::sdl {

class SdlApp {
 public:
  struct Options {
    std::string dataDir;    // empty: SDL_GetPrefPath
    std::string assetsDir;  // empty: "assets" beside the executable, or ../share/soz
    std::optional<std::uint64_t> seed;
    int firstScene = 0;
    HouseAdSettings ads;
    bool hidden = false;    // no window on screen (screenshots)
    int width = 0;          // the window's first size; 0: as large as fits the screen
    int height = 0;
  };

  // Opens the window and starts the first scene; throws std::runtime_error when SDL or the
  // window cannot be set up.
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
  MixerAudio& audio() { return *stack_.audio; }
  SDL_Window* window() const { return window_; }
  // The mapping between renderer pixels and logical coordinates of the last frame drawn.
  const draw::Letterbox& letterbox() const { return box_; }
  const std::string& dataDir() const { return dataDir_; }
  // Frames drawn so far.
  long framesDrawn() const { return framesDrawn_; }

 private:
  struct SdlLibraries {
    SdlLibraries();
    ~SdlLibraries();
  };

  void iterate(double dt, const std::vector<SDL_Event>& events);
  void handle(const SDL_Event& event);
  void pointerDown(float windowX, float windowY);
  void pointerUp(float windowX, float windowY);
  void key(const KeyPress& press);
  void draw();    // render, then present
  void render();  // the frame, without presenting it
  // Window coordinates of an event to logical coordinates.
  void toLogical(float windowX, float windowY, float& x, float& y) const;
  // Whether the loop has anything to do before the next event.
  bool busy() const;
  std::optional<double> nextWake() const;

  SdlLibraries libraries_;
  Options options_;
  std::string dataDir_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<Painter> painter_;
  std::unique_ptr<draw::TreeRenderer> tree_;
  draw::Letterbox box_;

  ServiceStack<DiskFiles, DesktopSystem, MixerAudio, DesktopRandom, HouseAds,
               headless::SimulatedAndroid>
      stack_;  // last: its scene's controllers use everything above

  const Scene* drawnScene_ = nullptr;
  bool quit_ = false;
  bool hadInput_ = true;
  long framesDrawn_ = 0;
  // One pointer at a time: the finger (or the mouse) that went down first.
  std::optional<SDL_FingerID> finger_;
  bool mouseDown_ = false;
  bool downOnAdClose_ = false;
  const SceneObject* pressed_ = nullptr;
};

}  // namespace platform::sdl
