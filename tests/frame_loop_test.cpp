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
       {downAt(kAx, kAy), upAt(kAx, kAy), Input::keyPress({KeyPress::Kind::Enter})},
       {}},
      {"the ad closed, the next press and release tap again",
       true,
       {downAt(650, 50), upAt(650, 50), downAt(kAx, kAy), upAt(kAx, kAy)},
       {"close", "tap a"}},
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
