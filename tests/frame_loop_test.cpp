// The main loop's pass, walked as tables: the order of clock, ads and input in a pass, the
// press tracker's rules, and when the loop may sleep.
#include "platform/frame_loop.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace {

using platform::Engine;
using platform::FrameLoop;
using platform::Input;
using platform::KeyPress;
using platform::Rect;
using platform::Scene;
using platform::SceneObject;
using platform::Step;
using platform::WaitSeconds;

using Log = std::vector<std::string>;

std::string at(const char* what, double now) {
  char line[64];
  std::snprintf(line, sizeof line, "%s %.3f", what, now);
  return line;
}

// An ad service that logs when the loop pushes time in; `covering` is set by a row.
struct LoggedAds : platform::AdScreen {
  Log* log = nullptr;
  bool covering_ = false;
  double now = 0;
  void update(double time) override {
    now = time;
    log->push_back(at("ads", time));
  }
  bool covering() const override { return covering_; }
  void closeOverlay() override {
    covering_ = false;
    log->push_back(at("close", now));
  }
};

// A tap on "a" logs itself and starts a step that logs 0.5 s later, as the win sequence
// starts its delays from the tap that completes the answer.
Step logLater(double seconds, Log* log, Scene* scene) {
  co_await WaitSeconds{seconds};
  log->push_back(at("step", scene->scheduler().now()));
}

constexpr Rect kAdClose{600, 0, 100, 100};
Rect adClose(platform::ScreenSize) { return kAdClose; }
constexpr float kAx = 200, kAy = 150;  // the centre of "a"
constexpr float kBx = 500, kBy = 150;  // the centre of "b"

// A scene with buttons "a" and "b"; Enter taps "b"; the frame and focus hooks log.
class LoopRig {
 public:
  LoopRig()
      : engine_([this](int index, double now) {
          auto scene = std::make_unique<Scene>(index, now);
          Scene* self = scene.get();
          SceneObject& a = scene->root().addChild("a");
          a.rect = {100, 100, 200, 100};
          a.button.emplace();
          a.button->onTap = [this, self](platform::SceneObject&) {
            log.push_back(at("tap a", self->scheduler().now()));
            self->scheduler().spawn(logLater(0.5, &log, self));
          };
          SceneObject& b = scene->root().addChild("b");
          b.rect = {400, 100, 200, 100};
          b.button.emplace();
          b.button->onTap = [this, self](platform::SceneObject&) {
            log.push_back(at("tap b", self->scheduler().now()));
          };
          // A hidden modal panel over everything, its "next" where "a" lies beneath; a tap on
          // "next" hides the panel, as the win panel's next button does.
          SceneObject& win = scene->root().addChild("win");
          win.rect = {0, 0, 720, 1280};
          win.modal = true;
          win.active = false;
          SceneObject& next = win.addChild("next");
          next.rect = a.rect;
          next.button.emplace();
          next.button->onTap = [this, self, &win](platform::SceneObject&) {
            log.push_back(at("tap next", self->scheduler().now()));
            win.active = false;
          };
          scene->onKey([&b](const KeyPress& key) {
            return key.kind == KeyPress::Kind::Enter ? &b : nullptr;
          });
          scene->onFrame([this, self] { log.push_back(at("frame", self->scheduler().now())); });
          scene->onFocus([this, self](bool focus) {
            log.push_back(at(focus ? "focus true" : "focus false", self->scheduler().now()));
          });
          return scene;
        }),
        loop_(engine_, ads, adClose) {
    ads.log = &log;
    engine_.setInputBlocker([this] { return ads.covering(); });
    engine_.start(0);
  }

  FrameLoop& loop() { return loop_; }
  Engine& engine() { return engine_; }
  SceneObject& win() { return *engine_.scene().root().find("win"); }

  Log log;
  LoggedAds ads;

 private:
  Engine engine_;
  FrameLoop loop_;
};

struct Pass {
  double dt;
  std::vector<Input> inputs;
};

Input downAt(float x, float y, std::int64_t pointer = 1) { return Input::down(pointer, x, y); }
Input upAt(float x, float y, std::int64_t pointer = 1) { return Input::up(pointer, x, y); }

struct OrderRow {
  const char* name;
  std::vector<Pass> passes;
  Log expected;
};

TEST(FrameLoop, APassRunsTheClockThenTheAdsThenInputThenTheAdsAgain) {
  const OrderRow rows[] = {
      {"one pass: frame, ads, the tap at the frame's time, ads",
       {{0.5, {downAt(kAx, kAy), upAt(kAx, kAy)}}},
       {"frame 0.500", "ads 0.500", "tap a 0.500", "ads 0.500"}},
      {"input after an idle gap: its delays count from the end of the gap",
       {{0.1, {}}, {10.0, {downAt(kAx, kAy), upAt(kAx, kAy)}}, {0.45, {}}, {0.1, {}}},
       {"frame 0.100", "ads 0.100", "ads 0.100", "frame 10.100", "ads 10.100", "tap a 10.100",
        "ads 10.100", "frame 10.550", "ads 10.550", "ads 10.550", "step 10.650", "frame 10.650",
        "ads 10.650", "ads 10.650"}},
      {"a step due in a pass acts before that pass's input",
       {{0.1, {downAt(kAx, kAy), upAt(kAx, kAy)}}, {0.5, {downAt(kBx, kBy), upAt(kBx, kBy)}}},
       {"frame 0.100", "ads 0.100", "tap a 0.100", "ads 0.100", "step 0.600", "frame 0.600",
        "ads 0.600", "tap b 0.600", "ads 0.600"}},
      {"a press in one pass and its release in the next: the tap comes with the release",
       {{0.1, {downAt(kAx, kAy)}}, {0.1, {upAt(kAx, kAy)}}},
       {"frame 0.100", "ads 0.100", "ads 0.100", "frame 0.200", "ads 0.200", "tap a 0.200",
        "ads 0.200"}},
      {"focus changes reach the scene in their order among the taps",
       {{0.1,
         {Input::focusChange(false), downAt(kBx, kBy), upAt(kBx, kBy), Input::focusChange(true)}}},
       {"frame 0.100", "ads 0.100", "focus false 0.100", "tap b 0.100", "focus true 0.100",
        "ads 0.100"}},
  };
  for (const OrderRow& row : rows) {
    SCOPED_TRACE(row.name);
    LoopRig rig;
    for (const Pass& pass : row.passes) rig.loop().pass(pass.dt, pass.inputs);
    EXPECT_EQ(rig.log, row.expected);
  }
}

struct PressRow {
  const char* name;
  bool adCovering;
  std::vector<Input> inputs;
  Log taps;  // the taps and ad closes, without the frame and ads lines
};

TEST(FrameLoop, ThePressTrackerTapsWhatWasPressedAndReleased) {
  const PressRow rows[] = {
      {"press and release on the same control: one tap",
       false,
       {downAt(kAx, kAy), upAt(kAx + 50, kAy)},
       {"tap a"}},
      {"released on another control: no tap", false, {downAt(kAx, kAy), upAt(kBx, kBy)}, {}},
      {"pressed beside every control, released on one: no tap",
       false,
       {downAt(50, 600), upAt(kAx, kAy)},
       {}},
      {"a second pointer is ignored while the first is held",
       false,
       {downAt(kAx, kAy, 1), downAt(kBx, kBy, 2), upAt(kBx, kBy, 2), upAt(kAx, kAy, 1)},
       {"tap a"}},
      {"a release of a pointer never pressed is ignored", false, {upAt(kAx, kAy, 7)}, {}},
      {"a key drops a held press: the key taps, the release does not",
       false,
       {downAt(kAx, kAy), Input::keyPress({KeyPress::Kind::Enter}), upAt(kAx, kAy)},
       {"tap b"}},
      {"a cancelled pointer taps nothing, and the next pointer is followed",
       false,
       {downAt(kAx, kAy, 1), Input::cancel(1), upAt(kAx, kAy, 1), downAt(kBx, kBy, 2),
        upAt(kBx, kBy, 2)},
       {"tap b"}},
      {"a covering ad: press and release on its close control close it",
       true,
       {downAt(650, 50), upAt(660, 60)},
       {"close"}},
      {"a covering ad: pressed elsewhere, released on the close control, it stays",
       true,
       {downAt(kAx, kAy), upAt(650, 50)},
       {}},
      {"a covering ad: pressed on the close control, released elsewhere, it stays",
       true,
       {downAt(650, 50), upAt(kAx, kAy)},
       {}},
      {"a covering ad: taps and keys reach nothing beneath it",
       true,
       {downAt(kAx, kAy), upAt(kAx, kAy), Input::keyPress({KeyPress::Kind::Tab}),
        Input::keyPress({KeyPress::Kind::Letter, u'а'})},
       {}},
      // The keys act on its close control alone.
      {"a covering ad: Escape closes it", true, {Input::keyPress({KeyPress::Kind::Escape})}, {"close"}},
      {"a covering ad: Back closes it", true, {Input::keyPress({KeyPress::Kind::Back})}, {"close"}},
      {"a covering ad: Enter on its close control closes it",
       true,
       {Input::keyPress({KeyPress::Kind::Tab}), Input::keyPress({KeyPress::Kind::Enter})},
       {"close"}},
      {"the ad closed, a press in the same pass was aimed at the ad: no tap",
       true,
       {downAt(650, 50), upAt(650, 50), downAt(kAx, kAy), upAt(kAx, kAy)},
       {"close"}},
  };
  for (const PressRow& row : rows) {
    SCOPED_TRACE(row.name);
    LoopRig rig;
    rig.ads.covering_ = row.adCovering;
    rig.loop().pass(0.1, row.inputs);
    Log taps;
    for (const std::string& line : rig.log) {
      if (line.rfind("tap", 0) == 0 || line.rfind("close", 0) == 0) {
        taps.push_back(line.substr(0, line.rfind(' ')));  // without the time
      }
    }
    EXPECT_EQ(taps, row.taps);
  }

  // The close control shows the keys' focus once a key is pressed on the ad, until a pointer's
  // press.
  LoopRig rig;
  rig.ads.covering_ = true;
  rig.loop().pass(0.1, {});
  EXPECT_FALSE(rig.loop().adCloseFocused());
  rig.loop().pass(0.1, {Input::keyPress({KeyPress::Kind::Tab})});
  EXPECT_TRUE(rig.loop().adCloseFocused());
  rig.loop().pass(0.1, {downAt(kAx, kAy)});
  EXPECT_FALSE(rig.loop().adCloseFocused());
}

// What changes the screen between the passes of a row, at the start of the pass it precedes.
enum class Change { None, ToggleWin, ReplaceScene };

struct GuardPass {
  Change before;  // done by a step of the pass's clock, before its input
  std::vector<Input> inputs;
};

struct GuardRow {
  const char* name;
  bool winUp;  // the modal panel is shown from the start
  bool adCovering;
  std::vector<GuardPass> passes;  // 0.1 s each; the screen is drawn after each
  Log taps;
};

Step changeAfter(double seconds, Change change, LoopRig* rig) {
  co_await WaitSeconds{seconds};
  if (change == Change::ToggleWin) rig->win().active = !rig->win().active;
  if (change == Change::ReplaceScene) rig->engine().loadScene(0);
}

// A press is aimed at the screen last drawn: once the scene or its modal panels changed after
// that drawing, its release taps nothing, whatever now lies under it. The second press of a
// double tap on the place of a tap that changed the screen is part of that gesture and taps
// nothing either. Any other press that starts after the change was drawn taps as usual.
TEST(FrameLoop, APressFromBeforeTheScreenChangedTapsNothing) {
  const Input down = downAt(kAx, kAy);
  const Input up = upAt(kAx, kAy);
  const GuardRow rows[] = {
      {"a double tap on next within one pass: the second press was aimed at the panel",
       true,
       false,
       {{Change::None, {}}, {Change::None, {down, up, down, up}}},
       {"tap next"}},
      {"the second tap of a double tap in a later pass, on the first tap's place: no tap",
       true,
       false,
       {{Change::None, {}}, {Change::None, {down, up}}, {Change::None, {down, up}}},
       {"tap next"}},
      {"a tap on that place once the double tap's time is over taps what is there",
       true,
       false,
       {{Change::None, {}},
        {Change::None, {down, up}},
        {Change::None, {}},
        {Change::None, {}},
        {Change::None, {}},
        {Change::None, {down, up}}},
       {"tap next", "tap a"}},
      {"a quick second tap elsewhere than the first tap's place taps",
       true,
       false,
       {{Change::None, {}},
        {Change::None, {down, up}},
        {Change::None, {downAt(kBx, kBy), upAt(kBx, kBy)}}},
       {"tap next", "tap b"}},
      {"a double tap on a control that leaves the screen as it was taps twice",
       false,
       false,
       {{Change::None, {down, up}}, {Change::None, {down, up}}},
       {"tap a", "tap a"}},
      {"the panel comes up in the pass of the press, before it: no tap",
       false,
       false,
       {{Change::None, {}}, {Change::ToggleWin, {down}}, {Change::None, {up}}},
       {}},
      {"held while the panel comes up and goes again: no tap",
       false,
       false,
       {{Change::None, {down}}, {Change::ToggleWin, {}}, {Change::ToggleWin, {up}}},
       {}},
      {"held while the scene is replaced: the new scene's control takes no tap",
       false,
       false,
       {{Change::None, {down}}, {Change::ReplaceScene, {}}, {Change::None, {up}}},
       {}},
      {"a fresh press after the change was drawn taps",
       false,
       false,
       {{Change::None, {}}, {Change::ToggleWin, {}}, {Change::None, {down, up}}},
       {"tap next"}},
      {"the ad closed, a press in the next pass taps",
       false,
       true,
       {{Change::None, {downAt(650, 50), upAt(650, 50)}}, {Change::None, {down, up}}},
       {"close", "tap a"}},
  };
  for (const GuardRow& row : rows) {
    SCOPED_TRACE(row.name);
    LoopRig rig;
    rig.win().active = row.winUp;
    rig.ads.covering_ = row.adCovering;
    for (const GuardPass& pass : row.passes) {
      if (pass.before != Change::None) {
        // Due within the next pass's clock, so it acts before that pass's input.
        rig.engine().scene().scheduler().spawn(changeAfter(0.05, pass.before, &rig));
      }
      rig.loop().pass(0.1, pass.inputs);
    }
    Log taps;
    for (const std::string& line : rig.log) {
      if (line.rfind("tap", 0) == 0 || line.rfind("close", 0) == 0) {
        taps.push_back(line.substr(0, line.rfind(' ')));
      }
    }
    EXPECT_EQ(taps, row.taps);
  }
}

// The control held down is what the renderer sinks, from the press to the release.
TEST(FrameLoop, PressedIsTheControlHeldDown) {
  LoopRig rig;
  EXPECT_EQ(rig.loop().pressed(), nullptr);
  rig.loop().pass(0.1, {downAt(kAx, kAy)});
  ASSERT_NE(rig.loop().pressed(), nullptr);
  EXPECT_EQ(rig.loop().pressed()->name, "a");
  rig.loop().pass(0.1, {upAt(kBx, kBy)});
  EXPECT_EQ(rig.loop().pressed(), nullptr);
}

// The loop sleeps only when nothing is due now: not after input, not while an animation or
// a frame wait runs, and then until the earliest wake-up of the scene, the ads or the backend.
TEST(FrameLoop, BusyAndNextWake) {
  LoopRig rig;
  FrameLoop& loop = rig.loop();
  loop.pass(0.1, {});
  loop.pass(2.0, {});  // the scene's first animations are over
  EXPECT_FALSE(loop.busy());
  EXPECT_FALSE(loop.nextWake().has_value());

  loop.pass(0.1, {downAt(kAx, kAy), upAt(kAx, kAy)});
  EXPECT_TRUE(loop.busy()) << "a pass with input: run again at once";
  loop.pass(0.1, {});
  EXPECT_FALSE(loop.busy()) << "the step waits 0.5 s from the tap";
  ASSERT_TRUE(loop.nextWake().has_value());
  EXPECT_NEAR(*loop.nextWake(), 2.7, 1e-9);
  EXPECT_NEAR(*loop.nextWake(2.5), 2.5, 1e-9) << "the backend's own wake-up is earlier";
  EXPECT_TRUE(loop.busy(rig.engine().now())) << "the backend's wake-up is due now";

  loop.pass(0.5, {});
  EXPECT_FALSE(loop.busy());
  EXPECT_FALSE(loop.nextWake().has_value());
}

}  // namespace
