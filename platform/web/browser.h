// The browser backend: the page's canvas, its pointer, keyboard and focus events, and the
// services on the browser's own APIs, around the shared engine loop.
//
// Each service of the headless backend has its browser form: preferences and the save file
// in memory, written through to IndexedDB (storage_files.h), or in memory only where the
// browser keeps no site data, which the page tells (page_notices.h); sound
// through Web Audio (web_audio.h); sprites as SVG images the browser draws (canvas.h); the
// host system in page_system.h; the desktop's house ads (platform/house_ads.h); and, since a
// browser has no Android, the simulated device (platform/simulated_android.h), whose share
// intents open the browser's share sheet or the messaging app's page (page_share.h).
//
// One tab plays at a time: the game starts once the page hands this tab the game and its
// files have been read, and stops, its last frame left on screen, when another tab takes it;
// taken back, it starts again from the stored files.
// After each drawn frame the page's accessible layer gets the screen as a screen reader should
// see it (platform/accessible_tree.h), when that changed; its controls tap and focus through
// the same loop as the pointer and the keys.
//
// The loop runs on requestAnimationFrame only while something changes or animates. Otherwise
// it pauses, and a page event or a timer set for the next delayed step resumes it, so an idle
// game costs no CPU.
//
// LIMITATIONS: one pointer at a time (platform/frame_loop.h).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/accessible_tree.h"
#include "platform/draw/tree_renderer.h"
#include "platform/engine.h"
#include "platform/frame_loop.h"
#include "platform/house_ads.h"
#include "platform/seeded_random.h"
#include "platform/service_stack.h"
#include "platform/simulated_android.h"
#include "platform/storage_notices.h"
#include "platform/web/canvas.h"
#include "platform/web/page_notices.h"
#include "platform/web/page_share.h"
#include "platform/web/page_system.h"
#include "platform/web/storage_files.h"
#include "platform/web/web_audio.h"

namespace platform::web {

class Browser {
 public:
  struct Options {
    std::string storageName;  // names the game's stored files and its tab lock
    int firstScene = 0;
    std::optional<std::uint64_t> seed;  // none: drawn from the browser's entropy
    HouseAdSettings ads;
    std::string androidPlayerClass;  // the app's, for the simulated Android device
    StorageNotices notices;          // what the page tells the player about storage
  };

  Browser(SceneBuilder builder, Options options);
  ~Browser();
  Browser(const Browser&) = delete;
  Browser& operator=(const Browser&) = delete;

  // Asks the page for the game and returns; the page drives everything from then on.
  void run();
  // The page hands this tab the game: it starts from the stored files once they are read,
  // ending the game that stop() left.
  void start();
  // Another tab plays: no more frames, and input is dropped.
  void stop();

  // ---- Page events: queued, handled by the next pass, after its time ---------------------------
  // Pointer positions are in canvas pixels.
  void pointerDown(int pointerId, float px, float py);
  void pointerUp(int pointerId, float px, float py);
  void pointerCancel(int pointerId);
  void key(const KeyPress& key);
  void focus(bool hasFocus);
  void resize(int pixelWidth, int pixelHeight);
  // The page's prefers-reduced-motion setting: fades in place of pops and shakes.
  void setReducedMotion(bool reduced);
  // Runs at least one more frame (an image or the font finished loading, a timer ran out).
  void wake();
  // The page's accessible layer (page/a11y.js), by the ids it was given: a tap on a control,
  // as a pointer at its centre would make it, and the keyboard focus on it.
  void activate(double id);
  void focusControl(double id);

  // One pass of the loop, on the animation frame it asked for.
  void frame();

  // The visible widgets of the scene on screen as JSON, in canvas pixels, for the page tests'
  // build (browser/test_widgets.cpp); the game's build has no use for it.
  std::string describe() const;
  // The page's one game, or null.
  static const Browser* current();

 private:
  void requestFrame();
  void iterate();
  void queuePointer(Input::Kind kind, int pointerId, float px, float py);
  void queue(const Input& input);
  void draw();
  // Hands the page the accessible tree when it differs from the one handed last.
  void publishAccessibleTree();
  SceneObject* controlById(double id);
  bool busy() const;
  void sleep();

  // The files are read: the game starts.
  void begin();
  void endGame();

  SceneBuilder builder_;
  Options options_;
  PageNotices notices_;
  Canvas canvas_;
  draw::TreeRenderer painter_{canvas_};
  ServiceStack<StorageFiles, PageSystem, WebAudio, SeededRandom, HouseAds, SimulatedAndroid,
               PageShare>
      stack_;
  std::unique_ptr<FrameLoop> loop_;  // after the stack: it runs the stack's engine

  std::vector<Input> inputs_;  // page events since the last pass
  std::optional<bool> focus_;  // the page's last focus report, for a game that starts later
  double lastTime_ = 0;
  bool playing_ = false;         // this tab has the game
  bool running_ = false;         // the loop runs a pass on every animation frame
  bool frameRequested_ = false;  // an animation frame is asked for
  bool woken_ = true;            // something asked for a frame since the last one
  bool firstFrame_ = true;
  const Scene* drawnScene_ = nullptr;
  // What the page was handed last, compared before anything is written out.
  struct PublishedTree {
    std::vector<AccessibleNode> nodes;
    const SceneObject* focused = nullptr;
    draw::Letterbox box;
    bool operator==(const PublishedTree&) const = default;
  };
  std::optional<PublishedTree> published_;
};

}  // namespace platform::web
