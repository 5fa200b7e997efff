// The first game's lesson: a line over the clues until the first win, a pointer on the button
// of the answer's next letter until a right letter is placed, given once and only to a player
// who has not played before.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/scene/ui_strings.h"
#include "game_fixture.h"
#include "play_helpers.h"

namespace {

using game_fixture::GameRun;
using platform::SceneObject;
using play::shown;

// The letter button (1-based) the pointer is on, if any.
std::optional<int> pointedButton(GameRun& run) {
  std::optional<int> on;
  for (int k = 1; k <= 14; ++k) {
    SceneObject* pointer = run.widget("btn" + std::to_string(k)).find("pointer");
    if (pointer != nullptr && pointer->activeInHierarchy()) {
      EXPECT_FALSE(on) << "one pointer at most";
      on = k;
    }
  }
  return on;
}

std::string letterOf(GameRun& run, int k) {
  return game_fixture::textOf(run.widget("btn" + std::to_string(k)));
}

TEST(Lesson, AFirstGamePointsAtTheNextLetterUntilARightOneIsPlacedAndEndsAtTheWin) {
  GameRun run;  // level 1, КҮН
  run.advance(1);
  ASSERT_TRUE(shown(run, "lesson"));
  EXPECT_EQ(game_fixture::textOf(run.widget("lesson")), ui::lesson());
  ASSERT_TRUE(pointedButton(run));
  EXPECT_EQ(letterOf(run, *pointedButton(run)), "К");

  // A wrong letter in the first slot: the next letter is the second slot's.
  const int filler = run.buttonShowing("Т");
  ASSERT_GT(filler, 0);
  ASSERT_TRUE(run.tap("btn" + std::to_string(filler)));
  ASSERT_TRUE(pointedButton(run));
  EXPECT_EQ(letterOf(run, *pointedButton(run)), "Ү");
  ASSERT_TRUE(run.tap(run.slot(1)));
  EXPECT_EQ(letterOf(run, *pointedButton(run)), "К");

  // A right letter ends the pointer for good; the line stays.
  ASSERT_TRUE(run.tap("btn" + std::to_string(*pointedButton(run))));
  EXPECT_FALSE(pointedButton(run));
  ASSERT_TRUE(run.tap(run.slot(1)));
  EXPECT_FALSE(pointedButton(run));
  EXPECT_TRUE(shown(run, "lesson"));

  ASSERT_TRUE(play::solve(run));
  EXPECT_FALSE(shown(run, "lesson")) << "it ends at the first win";
  run.advance(2.1);
  ASSERT_TRUE(run.tap("NextButton"));
  EXPECT_FALSE(shown(run, "lesson"));
  EXPECT_FALSE(pointedButton(run));
}

// Given once: leaving the game screen or the app ends it; a player with a save never sees it.
TEST(Lesson, ItIsGivenOnceAndNeverToAPlayerWhoPlayedBefore) {
  {
    SCOPED_TRACE("left for the title screen and back");
    GameRun run;
    run.advance(0.1);
    ASSERT_TRUE(shown(run, "lesson"));
    ASSERT_TRUE(run.tap("arrowBack"));
    run.advance(0.1);
    ASSERT_TRUE(run.tap("play"));
    run.advance(0.1);
    EXPECT_FALSE(shown(run, "lesson"));
    EXPECT_FALSE(pointedButton(run));
  }
  {
    SCOPED_TRACE("the app relaunched");
    GameRun run;
    run.advance(0.1);
    run.relaunch();
    run.advance(0.1);
    EXPECT_FALSE(shown(run, "lesson"));
  }
  {
    SCOPED_TRACE("a save from before the lesson existed, on level 1");
    GameRun::Options options;
    options.save = game_fixture::levelRecord(0, {});
    GameRun run(options);
    run.advance(0.1);
    EXPECT_FALSE(shown(run, "lesson"));
    EXPECT_FALSE(pointedButton(run));
    run.relaunch();
    run.advance(0.1);
    EXPECT_FALSE(shown(run, "lesson"));
  }
}

// Reveal mode locks the letters and shows its prompt: the pointer and the line wait until it
// ends.
TEST(Lesson, ThePointerAndTheLineStepAsideInRevealMode) {
  GameRun run;
  run.advance(1);
  ASSERT_TRUE(run.earnReveal());
  run.advance(0.1);
  ASSERT_TRUE(run.game().modes().isHelpStarted);
  EXPECT_TRUE(shown(run, "askImage"));
  EXPECT_FALSE(shown(run, "lesson"));
  EXPECT_FALSE(pointedButton(run));
  ASSERT_TRUE(run.tap(run.slot(3)));  // Н revealed
  EXPECT_TRUE(shown(run, "lesson"));
  ASSERT_TRUE(pointedButton(run));
  EXPECT_EQ(letterOf(run, *pointedButton(run)), "К");
}

}  // namespace
