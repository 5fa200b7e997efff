// The browser backend: the page's canvas, its pointer, keyboard and focus events, and the
// services on the browser's own APIs, around the shared engine loop.
//
// Each service of the headless backend has its browser form: preferences and the save file
// in localStorage (storage_files.h), written synchronously before the call returns; sound
// through Web Audio (web_audio.h); sprites as SVG images the browser draws (canvas.h); the
// host system in page_system.h; the desktop's house ads (platform/house_ads.h); and, since a
// browser has no Android, the simulated device (platform/simulated_android.h), whose share
// intents open the browser's share sheet or the messaging app's page (page_share.h).
//
// The loop runs on requestAnimationFrame (emscripten_set_main_loop) only while something
// changes or animates. Otherwise it pauses, and a page event or a timer set for the next
// delayed step resumes it, so an idle game costs no CPU.
//
// LIMITATIONS: one pointer at a time; the first pointer down is followed until it is lifted.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/draw/tree_renderer.h"
#include "platform/engine.h"
#include "platform/headless/headless.h"
#include "platform/house_ads.h"
#include "platform/service_stack.h"
#include "platform/simulated_android.h"
#include "platform/web/canvas.h"
#include "platform/web/page_share.h"
#include "platform/web/page_system.h"
#include "platform/web/storage_files.h"
#include "platform/web/web_audio.h"

namespace platform::web {

class Browser {
 public:
  struct Options {
    int firstScene = 0;
    std::optional<std::uint64_t> seed;  // none: drawn from the browser's entropy
    HouseAdSettings ads;
    std::string androidPlayerClass;  // the app's, for the simulated Android device
  };

  Browser(SceneBuilder builder, Options options);
  ~Browser();
  Browser(const Browser&) = delete;
  Browser& operator=(const Browser&) = delete;

  // Starts the main loop and returns; the page drives everything from then on.
  void run();

  // ---- Page events: queued, handled at the start of the next frame ----------------------------
  // Pointer positions are in canvas pixels.
  void pointerDown(int pointerId, float px, float py);
  void pointerUp(int pointerId, float px, float py);
  void pointerCancel(int pointerId);
  void key(const KeyPress& key);
  void focus(bool hasFocus);
  void resize(int pixelWidth, int pixelHeight);
  // Runs at least one more frame (an image or the font finished loading, a timer ran out).
  void wake();

  // The visible widgets of the scene on screen as JSON, in canvas pixels, for page tests.
  std::string describe() const;

 private:
  struct Event {
    enum class Kind { Down, Up, Cancel, Key, Focus } kind;
    int id = 0;
    float x = 0, y = 0;
    KeyPress key{};
    bool flag = false;
  };

  static void loopCallback(void* self);
  void iterate();
  void handle(const Event& event);
  void draw();
  bool busy() const;
  std::optional<double> nextWake() const;
  void sleep();

  Options options_;
  Canvas canvas_;
  draw::TreeRenderer painter_{canvas_};
  ServiceStack<StorageFiles, PageSystem, WebAudio, headless::SeededRandom, HouseAds,
               SimulatedAndroid, PageShare>
      stack_;

  std::vector<Event> events_;
  double lastTime_ = 0;
  bool running_ = false;   // the main loop is resumed
  bool woken_ = true;      // something asked for a frame since the last one
  bool firstFrame_ = true;
  const Scene* drawnScene_ = nullptr;
  std::optional<int> pointer_;  // the one pointer followed
  bool downOnAdClose_ = false;
  const SceneObject* pressed_ = nullptr;
};

}  // namespace platform::web
