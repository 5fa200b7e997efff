// The rules of delayed steps and their handles, walked as one table on a 1/60 s frame clock,
// and nextWake().
#include "platform/scheduler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine.h"

namespace {

using platform::Engine;
using platform::NextFrame;
using platform::Scene;
using platform::Scheduler;
using platform::Step;
using platform::StepHandle;
using platform::WaitSeconds;
using platform::WaitUntil;

// Sixty of these make one second, so in the table 0.95 s is 57 frames, 0.45 s is 27 and 0.1 s is
// 6. Delays are checked a few frames either side of their due time, except where a row counts
// frames exactly.
constexpr double kFrame = 1.0 / 60;

// What a row's steps report back. Every step holds `alive` by value, so the token's count
// shows whether a step's frame still exists. `handle` holds the row's cancellable step.
struct Record {
  // A running total over all of a row's steps; it is not reset between checks.
  int fired = 0;
  // The record's own reference makes the count 1, so a count of 1 means that no step or stored
  // call still holds a copy.
  std::shared_ptr<int> alive = std::make_shared<int>(0);
  StepHandle handle;
};

// A coroutine copies its parameters into its frame, so `alive` is released only when that frame is
// destroyed, although the body never uses it. `record` is a plain pointer and must stay valid for
// as long as the step can still be resumed.
Step waitThenFire(double seconds, Record* record, [[maybe_unused]] std::shared_ptr<int> alive) {
  co_await WaitSeconds{seconds};
  ++record->fired;
}

Step twoWaits(double first, double second, Record* record,
              [[maybe_unused]] std::shared_ptr<int> alive) {
  co_await WaitSeconds{first};
  ++record->fired;
  // This wait begins when the first one ends: with 0.5 and 0.5 the step acts at 0.5 s and 1.0 s. A
  // second wait of 0 or less still gives up the current frame and acts on the next.
  co_await WaitSeconds{second};
  ++record->fired;
}

Step untilThenFire(std::function<bool()> condition, Record* record,
                   [[maybe_unused]] std::shared_ptr<int> alive) {
  // The condition is moved into the awaited object, so whatever it captured by value lives as long
  // as the wait.
  co_await WaitUntil{std::move(condition)};
  ++record->fired;
}

// Waits, then starts a second step; only the second one fires.
Step spawnAfter(double wait, double childDelay, Scheduler* scheduler, Record* record,
                [[maybe_unused]] std::shared_ptr<int> alive) {
  co_await WaitSeconds{wait};
  // The child gets a copy of the token too, so a leaked child would show in the count just as a
  // leaked parent would. Its delay runs from this call: 0.5 s and then 0.25 s acts at 0.75 s.
  scheduler->spawn(waitThenFire(childDelay, record, alive));
}

// Counts every resumption after a wait of `seconds`, five times.
Step waitInALoop(double seconds, Record* record, [[maybe_unused]] std::shared_ptr<int> alive) {
  for (int i = 0; i < 5; ++i) {
    // If a 0 s wait finished without suspending, all five rounds would run in one frame and the
    // count would jump to 5 instead of rising by one per frame.
    co_await WaitSeconds{seconds};
    ++record->fired;
  }
}

// Acts on its first frame, then once more on the frame after.
Step actThenNextFrame(Record* record, [[maybe_unused]] std::shared_ptr<int> alive) {
  ++record->fired;
  co_await NextFrame{};
  ++record->fired;
}

Step nextFrameThenFire(Record* record, [[maybe_unused]] std::shared_ptr<int> alive) {
  // Unlike a first wait of 0 s, which is already due on the step's first frame, this one counts
  // from that first frame, so the step acts on its second.
  co_await NextFrame{};
  ++record->fired;
}

// Acts, cancels itself through the row's handle, and would act again after a wait.
Step cancelSelf(Record* record, [[maybe_unused]] std::shared_ptr<int> alive) {
  ++record->fired;
  // The step is still running here, so cancelling cannot stop the statement in progress; it takes
  // effect at the next co_await, and the second increment is never reached.
  record->handle.cancel();
  co_await WaitSeconds{0.1};
  ++record->fired;
}

// After `seconds` acts and cancels the row's handle.
Step fireThenCancelOther(double seconds, Record* record,
                         [[maybe_unused]] std::shared_ptr<int> alive) {
  co_await WaitSeconds{seconds};
  ++record->fired;
  record->handle.cancel();
}

// One entry of a row's script. Entries run in order on the same engine, so each `advance` is added
// to the time already passed.
struct Check {
  double advance;  // seconds of 1/60 s frames to run first; 0: check at once
  int fired;       // how many times the row's steps have acted by then
  // Since it runs after the count is compared, a `cancel` here affects only the entries that
  // follow.
  std::function<void(Record&)> then = nullptr;  // done after the check
};

void cancel(Record& r) { r.handle.cancel(); }
void expectPending(Record& r) { EXPECT_TRUE(r.handle.pending()); }
void expectEnded(Record& r) { EXPECT_FALSE(r.handle.pending()); }

// One row of the table: `schedule` runs once before the first frame, then `script` is walked from
// top to bottom.
struct Rule {
  const char* name;
  std::function<void(Engine&, Scheduler&, Record&)> schedule;
  std::vector<Check> script;
};

TEST(Scheduler, Rules) {
  const Rule rules[] = {
      {"1 s delay: not at 0.95 s, fired once when 0.1 s more crosses 1.0 s",
       [](Engine&, Scheduler& s, Record& r) { s.spawn(waitThenFire(1.0, &r, r.alive)); },
       {{0, 0}, {0.95, 0}, {0.1, 1}, {2.0, 1}}},
      {"1 s delay: fires on the frame that reaches 1.0 s exactly",
       [](Engine&, Scheduler& s, Record& r) { s.spawn(waitThenFire(1.0, &r, r.alive)); },
       {{59 * kFrame, 0}, {kFrame, 1}}},
      {"delay 0 never runs inside start(); it runs on the next frame",
       [](Engine&, Scheduler& s, Record& r) {
         s.spawn(waitThenFire(0.0, &r, r.alive));
         // No frame has run yet, so a count above 0 would mean that spawn() itself had resumed the
         // step.
         EXPECT_EQ(r.fired, 0);
       },
       {{0, 0}, {kFrame, 1}, {kFrame, 1}}},
      {"a delay shorter than a frame waits for the next frame",
       [](Engine&, Scheduler& s, Record& r) { s.spawn(waitThenFire(0.001, &r, r.alive)); },
       {{0, 0}, {kFrame, 1}}},
      {"invoke(): the call runs once, after its delay",
       [](Engine&, Scheduler& s, Record& r) {
         // The lambda captures its own copy of the token, so the final count also shows whether
         // the stored call was released.
         s.invoke(0.5, [&r, alive = r.alive] { ++r.fired; });
       },
       {{0, 0}, {0.45, 0}, {0.1, 1}, {1.0, 1}}},
      {"invoke() with delay 0 never calls inside invoke()",
       [](Engine&, Scheduler& s, Record& r) {
         s.invoke(0.0, [&r, alive = r.alive] { ++r.fired; });
         EXPECT_EQ(r.fired, 0);
       },
       {{0, 0}, {kFrame, 1}}},
      {"a second wait counts from the end of the first",
       [](Engine&, Scheduler& s, Record& r) { s.spawn(twoWaits(0.5, 0.5, &r, r.alive)); },
       {{0.45, 0}, {0.1, 1}, {0.4, 1}, {0.1, 2}}},
      {"condition already true: acts on the first frame",
       [](Engine&, Scheduler& s, Record& r) {
         s.spawn(untilThenFire([] { return true; }, &r, r.alive));
       },
       {{0, 0}, {kFrame, 1}}},
      {"condition that becomes true at 0.5 s",
       [](Engine&, Scheduler& s, Record& r) {
         // Thirty additions of 1/60 may land just under 0.5; the tolerance keeps the condition
         // true on the thirtieth frame.
         s.spawn(untilThenFire([&s] { return s.now() >= 0.5 - 1e-9; }, &r, r.alive));
       },
       {{0.45, 0}, {0.1, 1}, {1.0, 1}}},
      {"a condition is tested once per frame: true on its third test means the third frame",
       [](Engine&, Scheduler& s, Record& r) {
         // The counter is shared so that copies of the condition would still count together. The
         // first two frames bring it to 2 and the third to 3; an extra test when the wait begins
         // would make the step act a frame early.
         auto tests = std::make_shared<int>(0);
         s.spawn(untilThenFire([tests] { return ++*tests >= 3; }, &r, r.alive));
       },
       {{2 * kFrame, 0}, {kFrame, 1}}},
      {"a step started by a step runs from the next frame (delay 0)",
       [](Engine&, Scheduler& s, Record& r) { s.spawn(spawnAfter(0.5, 0.0, &s, &r, r.alive)); },
       {{0.5, 0}, {kFrame, 1}}},
      {"a step started by a step counts its delay from its start (0.5 s + 0.25 s)",
       [](Engine&, Scheduler& s, Record& r) { s.spawn(spawnAfter(0.5, 0.25, &s, &r, r.alive)); },
       {{0.5, 0}, {0.2, 0}, {0.05, 1}}},
      {"a wait of 0 s after the first: not on the frame it began, on the next one",
       [](Engine&, Scheduler& s, Record& r) { s.spawn(twoWaits(0.5, 0.0, &r, r.alive)); },
       {{30 * kFrame, 1}, {kFrame, 2}}},
      {"a wait of less than 0 s waits one frame as well",
       [](Engine&, Scheduler& s, Record& r) { s.spawn(twoWaits(0.5, -1.0, &r, r.alive)); },
       {{30 * kFrame, 1}, {kFrame, 2}}},
      {"0 s waits in a loop: one resumption per frame, the first on the step's first frame",
       [](Engine&, Scheduler& s, Record& r) { s.spawn(waitInALoop(0.0, &r, r.alive)); },
       {{0, 0}, {kFrame, 1}, {kFrame, 2}, {3 * kFrame, 5}}},
      {"next frame: the frame after the one the step acts on",
       [](Engine&, Scheduler& s, Record& r) { s.spawn(actThenNextFrame(&r, r.alive)); },
       {{0, 0}, {kFrame, 1}, {kFrame, 2}}},
      {"next frame as a step's first wait: not on its first frame, on its second",
       [](Engine&, Scheduler& s, Record& r) { s.spawn(nextFrameThenFire(&r, r.alive)); },
       {{kFrame, 0}, {kFrame, 1}}},
      {"a held handle: the step runs, and the handle is pending until it has ended",
       [](Engine&, Scheduler& s, Record& r) { r.handle = s.start(waitThenFire(0.5, &r, r.alive)); },
       {{0, 0, expectPending}, {0.45, 0, expectPending}, {0.1, 1, expectEnded}}},
      {"cancelled at 0.95 s of a 1 s delay: never runs, and its frame is freed at once",
       [](Engine&, Scheduler& s, Record& r) { r.handle = s.start(waitThenFire(1.0, &r, r.alive)); },
       {{0.95, 0, cancel},
        {0, 0, [](Record& r) { EXPECT_EQ(r.alive.use_count(), 1); }},
        {0.1, 0},
        {1.0, 0}}},
      {"a handle dropped at once ends its step before it ever runs",
       [](Engine&, Scheduler& s, Record& r) {
         { StepHandle dropped = s.start(waitThenFire(0.0, &r, r.alive)); }
         // The handle's scope has closed but no frame has run, so the step's frame must have been
         // freed by the handle's destructor and not by a later pass of the scheduler.
         EXPECT_EQ(r.alive.use_count(), 1);
       },
       {{kFrame, 0}, {1.0, 0}}},
      {"a handle given a new step ends the one it held",
       [](Engine&, Scheduler& s, Record& r) {
         r.handle = s.start(waitThenFire(0.5, &r, r.alive));
         // The first step would have acted at 0.5 s; the count of 0 at 0.55 s shows it is gone,
         // and the 1 at 1.05 s comes from this step.
         r.handle = s.start(waitThenFire(1.0, &r, r.alive));
       },
       {{0.55, 0}, {0.4, 0}, {0.1, 1}}},
      {"a cancellable delayed call: cancelled at 0.45 s of 0.5 s, it never calls",
       [](Engine&, Scheduler& s, Record& r) {
         r.handle = s.start(platform::delayedCall(0.5, [&r, alive = r.alive] { ++r.fired; }));
       },
       {{0.45, 0, cancel}, {0.1, 0}}},
      {"a step that cancels itself acts no more after its next wait",
       [](Engine&, Scheduler& s, Record& r) { r.handle = s.start(cancelSelf(&r, r.alive)); },
       {{kFrame, 1, expectEnded}, {1.0, 1}}},
      {"a step cancelled by another in the frame both are due: only the first acts",
       [](Engine&, Scheduler& s, Record& r) {
         // Started first so that it also acts first when both fall due at 0.5 s. In the opposite
         // order the other step would act before being cancelled, and the count would be 2.
         s.spawn(fireThenCancelOther(0.5, &r, r.alive));
         r.handle = s.start(waitThenFire(0.5, &r, r.alive));
       },
       {{0.45, 0}, {0.1, 1}, {1.0, 1}}},
      {"scene left before the delay ran out: the step never runs",
       [](Engine& engine, Scheduler& s, Record& r) {
         s.spawn(waitThenFire(1.0, &r, r.alive));
         s.invoke(1.0, [&r, alive = r.alive] { ++r.fired; });
         engine.loadScene(0);  // carried out at the end of the next frame
       },
       {{0.5, 0}, {2.0, 0}}},
      {"scene left while a step waits on a condition that never holds",
       [](Engine& engine, Scheduler& s, Record& r) {
         s.spawn(untilThenFire([] { return false; }, &r, r.alive));
         // Due at 0.5 s, well inside the second check, so it would raise the count if it survived
         // the scene change at the end of the first frame.
         s.spawn(waitThenFire(0.5, &r, r.alive));
         engine.loadScene(0);
       },
       {{kFrame, 0}, {1.0, 0}}},
      {"scene left while a handle is held: the handle outlives its step and holds nothing",
       [](Engine& engine, Scheduler& s, Record& r) {
         // The handle lives in the record, not in the scene. The script expects it to be ended
         // after the change, and then cancels it again to show that this does no harm.
         r.handle = s.start(waitThenFire(1.0, &r, r.alive));
         engine.loadScene(0);
       },
       {{kFrame, 0, expectEnded}, {1.0, 0, cancel}}},
  };

  for (const Rule& rule : rules) {
    SCOPED_TRACE(rule.name);
    Engine engine([](int index, double now) { return std::make_unique<Scene>(index, now); });
    engine.start(1);
    // Declared after the engine, so it is destroyed first: a handle still held lets go while the
    // engine exists.
    Record record;
    rule.schedule(engine, engine.scene().scheduler(), record);
    double elapsed = 0;
    for (const Check& check : rule.script) {
      // The division may come out a hair above a whole number, and rounding up would then add a
      // frame: 0.1 s must give 6, not 7. An advance of 0 gives no frames.
      const auto frames = static_cast<long>(std::ceil(check.advance / kFrame - 1e-9));
      for (long i = 0; i < frames; ++i) engine.frame(kFrame);
      elapsed += check.advance;
      EXPECT_EQ(record.fired, check.fired) << "after " << elapsed << " s";
      if (check.then) check.then(record);
    }
    // Every step has ended or died with its scene; none is left holding its frame.
    EXPECT_EQ(record.alive.use_count(), 1);
    // The scheduler is fetched anew because rows that call loadScene() finish in a different scene
    // from the one they scheduled in.
    EXPECT_TRUE(engine.scene().scheduler().idle());
  }
}

// A scheduler destroyed with steps pending (its scene ended) frees them without running them.
TEST(Scheduler, DestroyedSchedulerFreesPendingSteps) {
  // Outlives the scheduler in the inner block, so the count can be read after the scheduler is
  // gone.
  Record record;
  {
    Scheduler scheduler;
    scheduler.spawn(waitThenFire(0.5, &record, record.alive));
    scheduler.spawn(untilThenFire([] { return false; }, &record, record.alive));
    // Gives both steps their first run, leaving one suspended on a delay and one on a condition.
    // With the step spawned next, which has not begun, the destructor meets three kinds of pending
    // step.
    scheduler.frame(0.25);
    scheduler.spawn(waitThenFire(0.0, &record, record.alive));  // never run
    EXPECT_FALSE(scheduler.idle());
  }
  EXPECT_EQ(record.fired, 0);
  EXPECT_EQ(record.alive.use_count(), 1);
}

TEST(Scheduler, NextWakeIsTheEarliestTimeAStepMayAct) {
  Scheduler scheduler;
  Record record;
  // Takes the clock's reading, not a frame length as Engine::frame() does, so later steps count
  // from 1.0.
  scheduler.frame(1.0);
  EXPECT_FALSE(scheduler.nextWake().has_value());
  EXPECT_TRUE(scheduler.idle());

  scheduler.spawn(waitThenFire(0.5, &record, record.alive));
  ASSERT_TRUE(scheduler.nextWake().has_value());
  EXPECT_DOUBLE_EQ(*scheduler.nextWake(), 1.0);  // not yet run: due on the next frame

  scheduler.frame(1.1);  // first run: the delay counts from the start at 1.0
  EXPECT_DOUBLE_EQ(*scheduler.nextWake(), 1.5);

  // Started while the clock reads 1.1, so it is due at 3.1.
  scheduler.spawn(waitThenFire(2.0, &record, record.alive));
  scheduler.frame(1.2);
  EXPECT_DOUBLE_EQ(*scheduler.nextWake(), 1.5);  // the earlier of 1.5 and 3.1

  bool ready = false;
  scheduler.spawn(untilThenFire([&ready] { return ready; }, &record, record.alive));
  scheduler.frame(1.3);
  EXPECT_DOUBLE_EQ(*scheduler.nextWake(), 1.3);  // a condition wait is tested every frame

  ready = true;
  // The 0.5 s delay falls due at exactly 1.5 and the condition now holds, so both steps act in
  // this one frame.
  scheduler.frame(1.5);
  EXPECT_EQ(record.fired, 2);
  EXPECT_DOUBLE_EQ(*scheduler.nextWake(), 3.1);

  scheduler.frame(3.1);
  EXPECT_EQ(record.fired, 3);
  EXPECT_FALSE(scheduler.nextWake().has_value());
  EXPECT_TRUE(scheduler.idle());

  // A frame wait is due at once: the loop must run the next frame without sleeping.
  scheduler.spawn(twoWaits(0.0, 0.0, &record, record.alive));
  // The first 0 s wait counts from the spawn at 3.1 and is already over; the second begins in this
  // frame and has to wait for the next.
  scheduler.frame(3.2);
  EXPECT_EQ(record.fired, 4);
  EXPECT_DOUBLE_EQ(*scheduler.nextWake(), 3.2);

  scheduler.frame(3.25);
  EXPECT_EQ(record.fired, 5);
  EXPECT_TRUE(scheduler.idle());

  // A step cancelled between frames is gone from idle() and nextWake() at once.
  StepHandle handle = scheduler.start(waitThenFire(0.5, &record, record.alive));
  // The step has not had its first run, so this covers removal from the queue before anything has
  // started.
  handle.cancel();
  EXPECT_TRUE(scheduler.idle());
  EXPECT_FALSE(scheduler.nextWake().has_value());
}

}  // namespace
