// The rules of delayed steps, walked as one table on a 1/60 s frame clock, and nextWake().
#include "platform/scheduler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine.h"

namespace {

using platform::Engine;
using platform::Scene;
using platform::Scheduler;
using platform::Step;
using platform::WaitSeconds;
using platform::WaitUntil;

constexpr double kFrame = 1.0 / 60;

// What a row's steps report back. Every step holds `alive` by value, so the token's count
// shows whether a step's frame still exists.
struct Record {
  int fired = 0;
  std::shared_ptr<int> alive = std::make_shared<int>(0);
};

Step waitThenFire(float seconds, Record* record, [[maybe_unused]] std::shared_ptr<int> alive) {
  co_await WaitSeconds{seconds};
  ++record->fired;
}

Step twoWaits(float first, float second, Record* record,
              [[maybe_unused]] std::shared_ptr<int> alive) {
  co_await WaitSeconds{first};
  ++record->fired;
  co_await WaitSeconds{second};
  ++record->fired;
}

Step untilThenFire(std::function<bool()> condition, Record* record,
                   [[maybe_unused]] std::shared_ptr<int> alive) {
  co_await WaitUntil{std::move(condition)};
  ++record->fired;
}

// Waits, then starts a second step; only the second one fires.
Step spawnAfter(float wait, float childDelay, Scheduler* scheduler, Record* record,
                [[maybe_unused]] std::shared_ptr<int> alive) {
  co_await WaitSeconds{wait};
  scheduler->start(waitThenFire(childDelay, record, alive));
}

struct Check {
  double advance;  // seconds of 1/60 s frames to run first; 0: check at once
  int fired;       // how many times the row's steps have acted by then
};

struct Rule {
  const char* name;
  std::function<void(Engine&, Scheduler&, Record&)> schedule;
  std::vector<Check> script;
};

TEST(Scheduler, Rules) {
  const Rule rules[] = {
      {"1 s delay: not at 0.95 s, fired once when 0.1 s more crosses 1.0 s",
       [](Engine&, Scheduler& s, Record& r) { s.start(waitThenFire(1.0f, &r, r.alive)); },
       {{0, 0}, {0.95, 0}, {0.1, 1}, {2.0, 1}}},
      {"1 s delay: fires on the frame that reaches 1.0 s exactly",
       [](Engine&, Scheduler& s, Record& r) { s.start(waitThenFire(1.0f, &r, r.alive)); },
       {{59 * kFrame, 0}, {kFrame, 1}}},
      {"delay 0 never runs inside start(); it runs on the next frame",
       [](Engine&, Scheduler& s, Record& r) {
         s.start(waitThenFire(0.0f, &r, r.alive));
         EXPECT_EQ(r.fired, 0);
       },
       {{0, 0}, {kFrame, 1}, {kFrame, 1}}},
      {"a delay shorter than a frame waits for the next frame",
       [](Engine&, Scheduler& s, Record& r) { s.start(waitThenFire(0.001f, &r, r.alive)); },
       {{0, 0}, {kFrame, 1}}},
      {"invoke(): the call runs once, after its delay",
       [](Engine&, Scheduler& s, Record& r) {
         s.invoke(0.5f, [&r, alive = r.alive] { ++r.fired; });
       },
       {{0, 0}, {0.45, 0}, {0.1, 1}, {1.0, 1}}},
      {"invoke() with delay 0 never calls inside invoke()",
       [](Engine&, Scheduler& s, Record& r) {
         s.invoke(0.0f, [&r, alive = r.alive] { ++r.fired; });
         EXPECT_EQ(r.fired, 0);
       },
       {{0, 0}, {kFrame, 1}}},
      {"a second wait counts from the end of the first",
       [](Engine&, Scheduler& s, Record& r) { s.start(twoWaits(0.5f, 0.5f, &r, r.alive)); },
       {{0.45, 0}, {0.1, 1}, {0.4, 1}, {0.1, 2}}},
      {"condition already true: acts on the first frame",
       [](Engine&, Scheduler& s, Record& r) {
         s.start(untilThenFire([] { return true; }, &r, r.alive));
       },
       {{0, 0}, {kFrame, 1}}},
      {"condition that becomes true at 0.5 s",
       [](Engine&, Scheduler& s, Record& r) {
         s.start(untilThenFire([&s] { return s.now() >= 0.5 - 1e-9; }, &r, r.alive));
       },
       {{0.45, 0}, {0.1, 1}, {1.0, 1}}},
      {"a condition is tested once per frame: true on its third test means the third frame",
       [](Engine&, Scheduler& s, Record& r) {
         auto tests = std::make_shared<int>(0);
         s.start(untilThenFire([tests] { return ++*tests >= 3; }, &r, r.alive));
       },
       {{2 * kFrame, 0}, {kFrame, 1}}},
      {"a step started by a step runs from the next frame (delay 0)",
       [](Engine&, Scheduler& s, Record& r) {
         s.start(spawnAfter(0.5f, 0.0f, &s, &r, r.alive));
       },
       {{0.5, 0}, {kFrame, 1}}},
      {"a step started by a step counts its delay from its start (0.5 s + 0.25 s)",
       [](Engine&, Scheduler& s, Record& r) {
         s.start(spawnAfter(0.5f, 0.25f, &s, &r, r.alive));
       },
       {{0.5, 0}, {0.2, 0}, {0.05, 1}}},
      {"scene left before the delay ran out: the step never runs",
       [](Engine& engine, Scheduler& s, Record& r) {
         s.start(waitThenFire(1.0f, &r, r.alive));
         s.invoke(1.0f, [&r, alive = r.alive] { ++r.fired; });
         engine.loadScene(0);  // carried out at the end of the next frame
       },
       {{0.5, 0}, {2.0, 0}}},
      {"scene left while a step waits on a condition that never holds",
       [](Engine& engine, Scheduler& s, Record& r) {
         s.start(untilThenFire([] { return false; }, &r, r.alive));
         s.start(waitThenFire(0.5f, &r, r.alive));
         engine.loadScene(0);
       },
       {{kFrame, 0}, {1.0, 0}}},
  };

  for (const Rule& rule : rules) {
    SCOPED_TRACE(rule.name);
    Engine engine([](int index, double now) { return std::make_unique<Scene>(index, now); });
    engine.start(1);
    Record record;
    rule.schedule(engine, engine.scene().scheduler(), record);
    double elapsed = 0;
    for (const Check& check : rule.script) {
      const auto frames = static_cast<long>(std::ceil(check.advance / kFrame - 1e-9));
      for (long i = 0; i < frames; ++i) engine.frame(kFrame);
      elapsed += check.advance;
      EXPECT_EQ(record.fired, check.fired) << "after " << elapsed << " s";
    }
    // Every step has ended or died with its scene; none is left holding its frame.
    EXPECT_EQ(record.alive.use_count(), 1);
    EXPECT_TRUE(engine.scene().scheduler().idle());
  }
}

// A scheduler destroyed with steps pending (its scene ended) frees them without running them.
TEST(Scheduler, DestroyedSchedulerFreesPendingSteps) {
  Record record;
  {
    Scheduler scheduler;
    scheduler.start(waitThenFire(0.5f, &record, record.alive));
    scheduler.start(untilThenFire([] { return false; }, &record, record.alive));
    scheduler.frame(0.25);
    scheduler.start(waitThenFire(0.0f, &record, record.alive));  // never run
    EXPECT_FALSE(scheduler.idle());
  }
  EXPECT_EQ(record.fired, 0);
  EXPECT_EQ(record.alive.use_count(), 1);
}

TEST(Scheduler, NextWakeIsTheEarliestTimeAStepMayAct) {
  Scheduler scheduler;
  Record record;
  scheduler.frame(1.0);
  EXPECT_FALSE(scheduler.nextWake().has_value());
  EXPECT_TRUE(scheduler.idle());

  scheduler.start(waitThenFire(0.5f, &record, record.alive));
  ASSERT_TRUE(scheduler.nextWake().has_value());
  EXPECT_DOUBLE_EQ(*scheduler.nextWake(), 1.0);  // not yet run: due on the next frame

  scheduler.frame(1.1);  // first run: the delay counts from the start at 1.0
  EXPECT_DOUBLE_EQ(*scheduler.nextWake(), 1.5);

  scheduler.start(waitThenFire(2.0f, &record, record.alive));
  scheduler.frame(1.2);
  EXPECT_DOUBLE_EQ(*scheduler.nextWake(), 1.5);  // the earlier of 1.5 and 3.1

  bool ready = false;
  scheduler.start(untilThenFire([&ready] { return ready; }, &record, record.alive));
  scheduler.frame(1.3);
  EXPECT_DOUBLE_EQ(*scheduler.nextWake(), 1.3);  // a condition wait is tested every frame

  ready = true;
  scheduler.frame(1.5);
  EXPECT_EQ(record.fired, 2);
  EXPECT_DOUBLE_EQ(*scheduler.nextWake(), 3.1);

  scheduler.frame(3.1);
  EXPECT_EQ(record.fired, 3);
  EXPECT_FALSE(scheduler.nextWake().has_value());
  EXPECT_TRUE(scheduler.idle());
}

}  // namespace
