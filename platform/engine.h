// The main loop's core, shared by every backend: the scene on screen, taps, focus, frames and
// scene loading. A backend feeds it input and time; the engine never reads a clock itself.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads.h"
#include "platform/android.h"
#include "platform/callback.h"
#include "platform/keyboard_focus.h"
#include "platform/scheduler.h"
#include "platform/services.h"
#include "platform/share_target.h"
#include "platform/widget.h"

namespace platform {

// A key press in the game's own vocabulary; backends translate their keyboard events to it.
struct KeyPress {
  // Back: the phone's back gesture or key. Tab and BackTab (Shift+Tab) step through the controls in
  // order; the arrows move to the nearest control in their direction; Space, like Enter, activates
  // the focused control.
  enum class Kind {
    Letter,
    Backspace,
    Enter,
    Escape,
    Back,
    Tab,
    BackTab,
    Left,
    Right,
    Up,
    Down,
    Space
  };
  Kind kind = Kind::Letter;
  char16_t letter = 0;  // for Kind::Letter: the typed character, as typed
};

// Everything a scene's controllers may reach, passed in by the backend.
struct Services {
  Preferences& prefs;
  Files& files;
  AudioOutput& audio;
  Random& random;
  System& system;
  Ads& ads;
  SceneLoader& scenes;
  AndroidBridge& android;
  // Where the Android bridge's share intents end up; the scenes read what came of them.
  ShareTarget& shareTarget;
};

// One loaded scene: its widget tree, its templates, its controllers and its delayed steps.
// Members are destroyed in reverse order, so pending steps die first, then the controllers,
// then the widgets they point at.
class Scene {
 public:
  Scene(int buildIndex, double now);
  ~Scene();

  int buildIndex() const { return buildIndex_; }
  SceneObject& root() { return *root_; }
  Scheduler& scheduler() { return scheduler_; }

  // Templates live outside the tree and are copied in by instantiate().
  SceneObject& addPrefab(std::string name);

  // Controllers live as long as the scene.
  template <class T, class... Args>
  T& own(Args&&... args) {
    auto controller = std::make_shared<T>(std::forward<Args>(args)...);
    T& ref = *controller;
    controllers_.push_back({typeKey<T>(), std::move(controller)});
    return ref;
  }
  // The scene's first controller of type T, or nullptr.
  template <class T>
  T* controller() {
    for (auto& [type, object] : controllers_) {
      if (type == typeKey<T>()) return static_cast<T*>(object.get());
    }
    return nullptr;
  }

  void onStart(Callback<void()> hook) { startHooks_.push_back(std::move(hook)); }
  void onFrame(Callback<void()> hook) { frameHooks_.push_back(std::move(hook)); }
  void onFocus(Callback<void(bool)> hook) { focusHooks_.push_back(std::move(hook)); }
  // A key hook names the control a key press stands for (nullptr: none); the engine taps it.
  using KeyHook = Callback<SceneObject*(const KeyPress&)>;
  void onKey(KeyHook hook) { keyHooks_.push_back(std::move(hook)); }
  // A layout hook places the widgets for the logical screen's shape; it runs before the
  // scene starts and whenever the shape changes. The widgets stay the same, only their
  // rectangles move.
  void onLayout(Callback<void(ScreenSize)> hook) { layoutHooks_.push_back(std::move(hook)); }

  void start();
  // Makes the root the logical screen `screen` and runs the layout hooks when it changed.
  void layout(ScreenSize screen);
  ScreenSize screen() const { return {root_->rect.w, root_->rect.h}; }
  void runFrameHooks();
  void focus(bool hasFocus);
  // The control the first key hook with an answer names for `key`, or nullptr.
  SceneObject* keyTarget(const KeyPress& key);
  // Advances every animator in the tree; true when an animation may still be playing.
  bool advanceAnimations(double dt);

 private:
  int buildIndex_;
  std::unique_ptr<SceneObject> root_;
  std::vector<std::unique_ptr<SceneObject>> prefabs_;
  std::vector<Callback<void()>> startHooks_;
  std::vector<Callback<void()>> frameHooks_;
  std::vector<Callback<void(bool)>> focusHooks_;
  std::vector<KeyHook> keyHooks_;
  std::vector<Callback<void(ScreenSize)>> layoutHooks_;
  // One address per controller type, which needs no run-time type information (the browser
  // build goes without it).
  template <class T>
  static const void* typeKey() {
    static constexpr char key = 0;
    return &key;
  }

  std::vector<std::pair<const void*, std::shared_ptr<void>>> controllers_;
  Scheduler scheduler_;
};

using SceneFactory = Callback<std::unique_ptr<Scene>(int buildIndex, double now)>;
// What the app gives a backend: builds the scene with a build index on the given services.
using SceneBuilder =
    Callback<std::unique_ptr<Scene>(int buildIndex, double now, Services& services)>;

class Engine : public SceneLoader {
 public:
  explicit Engine(SceneFactory factory);
  ~Engine() override;

  // Builds the first scene and runs its start hooks at once.
  void start(int buildIndex);
  // Replaces the current scene at the end of the frame.
  void loadScene(int buildIndex) override;

  Scene& scene() { return *scene_; }
  bool hasScene() const { return scene_ != nullptr; }
  double now() const { return now_; }

  // What a tap at logical (x, y) reaches now: nullptr with no scene, while input is blocked,
  // or where no control takes it. Points outside the logical screen (the letterbox bars)
  // reach nothing.
  SceneObject* hitAt(float x, float y);
  // True when a tap at the centre of `target` reaches it.
  bool reaches(SceneObject& target);
  // The tap of a control already resolved by hitAt() or reaches(): runs its handler.
  void tap(SceneObject& target);
  // The app gained or lost input focus. A scene built later hears the last report at its
  // start, so its focus hooks follow the app's focus from then on.
  void focus(bool hasFocus);
  // A key press: Tab, Shift+Tab and the arrows move the keyboard focus; Enter and Space tap
  // the focused control while a tap could reach it. Otherwise (and for every other key) it
  // taps the control the scene's key hooks name for it, when a tap at its centre reaches it.
  // True when the key did something.
  bool key(const KeyPress& key);
  // Whether the scene on screen names a control for `key` now, reachable or not.
  bool answers(const KeyPress& key);
  // A count of the changes to what the screen offers to taps: another scene, or another set
  // of modal panels shown (a closing one no longer counts), or input blocked or let through.
  // Each call compares with what the previous call saw, so a change counts once it is asked
  // about; a press compares the count at its start and at its release.
  std::uint64_t screenGeneration();
  // The logical screen of the window's shape, from the backend's letterbox: the scene on
  // screen, and every scene built later, is laid out for it.
  void setScreen(ScreenSize screen);
  ScreenSize screen() const { return screen_; }

  // Keyboard focus: the control the keys act on, which the renderer rings. None until a key
  // or setFocus() gives it, and none again after clearFocus() or in a new scene. A control
  // that stops taking taps keeps the focus (Enter and Space then do nothing). A control that
  // a dialog opens over hands the focus to the dialog's first control, and when the dialog is
  // gone the focus comes back to it. A control retired for good hands it to the next one.
  // The focused control while it is on screen and no dialog covers it, else nullptr.
  SceneObject* focused();
  // Focuses `control` when a tap could reach it; true then.
  bool setFocus(SceneObject& control);
  void clearFocus() { focused_ = returnTo_ = nullptr; }
  // While `blocked` answers true (a full-screen ad is up), taps reach nothing.
  void setInputBlocker(Callback<bool()> blocked) { inputBlocked_ = std::move(blocked); }

  // One frame: advance the clock, resume due steps, run per-frame hooks, advance
  // animations, then carry out a pending scene load.
  void frame(double dt);

  // True while an animation may still be playing (the loop must keep drawing).
  bool animating() const { return animating_; }

 private:
  void replaceScene(int buildIndex);
  // When the focused control is gone (hidden with its dialog), the focus goes back to the
  // control that dialog covered, if it is uncovered now.
  void returnFromDialog(const std::vector<FocusCandidate>& candidates);

  SceneFactory factory_;
  std::unique_ptr<Scene> scene_;
  double now_ = 0;
  ScreenSize screen_ = kPortrait;
  int pendingScene_ = -1;
  bool animating_ = false;
  std::optional<bool> focus_;  // the last focus reported, if any
  // Only compared with live controls, never used: the control may be gone since.
  const SceneObject* focused_ = nullptr;
  const SceneObject* returnTo_ = nullptr;  // a covered control the focus left for a dialog
  Callback<bool()> inputBlocked_;
  std::uint64_t screenGeneration_ = 0;
  std::vector<const SceneObject*> shownModals_;  // as the last screenGeneration() call saw them
  std::vector<const SceneObject*> modalsNow_;    // storage for the call's own look
  bool blocked_ = false;                         // as the last call saw it
};

}  // namespace platform
