// What the player sees and hears besides the moves themselves: a full wrong row shakes with a
// dull sound, reveal mode draws the letters it locks as locked and its prompt as the thing to
// do, and the reward offer shows while its ad loads and when an ad was closed too early.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/scene/ui_strings.h"
#include "platform/animation_names.h"
#include "platform/draw/tree_renderer.h"
#include "play_helpers.h"
#include "recording_painter.h"

namespace {

using namespace play;
using platform::headless::ScriptedRewarded;
using recording_painter::RecordingPainter;
namespace animation = platform::animation;

// Level 1 (КҮН) with its answer on btn1..btn3 and Ф on every other button.
Data kunBoard() { return answerFirstRecord(0); }

bool shakeJustStarted(GameRun& run) {
  const platform::Animator& row = *run.widget("newTextPanel").animator;
  return row.getBool(animation::kShake) && row.age(animation::kShake) == 0;
}

int wrongSounds(GameRun& run) { return played(run, "game", "wrong"); }

void tapLetters(GameRun& run, std::initializer_list<int> buttons) {
  for (int k : buttons) ASSERT_TRUE(run.tapLetter(k)) << "btn" << k;
}

// The advert control, the watch control once the ad has loaded, and the ad on screen.
ScriptedRewarded& watchAd(GameRun& run) {
  EXPECT_TRUE(run.tap("rewardedVideoButton"));
  ScriptedRewarded& ad = *run.scriptedAds().latestRewarded();
  ad.load();
  EXPECT_TRUE(run.tap("RewardedYYerButton"));
  EXPECT_TRUE(ad.showing);
  return ad;
}

TEST(Feedback, AFullWrongRowShakesWithADullSoundAndKeepsItsLetters) {
  const struct {
    const char* name;
    std::function<void(GameRun&)> play;
    const char* row;
    bool shakes;  // a shake starts with the last move
    int sounds;   // dull sounds in all
    int notRight;
  } cases[] = {
      {"three wrong letters",
       [](GameRun& run) {
         tapLetters(run, {4, 5, 6});
       },
       "ФФФ", true, 1, 1},
      {"a letter tapped at a full wrong row",
       [](GameRun& run) {
         tapLetters(run, {4, 5, 6});
         run.advance(1);
         tapLetters(run, {7});
       },
       "ФФФ", true, 2, 2},
      {"a letter taken back from a wrong row",
       [](GameRun& run) {
         tapLetters(run, {4, 5, 6});
         run.advance(1);
         ASSERT_TRUE(run.tapSlot(1));
       },
       "_ФФ", false, 1, 1},
      {"a reveal that completes a wrong row",
       [](GameRun& run) {
         tapLetters(run, {4, 5});
         ScriptedRewarded& ad = watchAd(run);
         ad.earn();
         ad.close();
         ASSERT_TRUE(run.tapSlot(3));
       },
       "ФФН", true, 1, 0},
      {"a row not yet full",
       [](GameRun& run) {
         tapLetters(run, {4, 5});
       },
       "ФФ_", false, 0, 0},
      {"the answer",
       [](GameRun& run) {
         tapLetters(run, {1, 2, 3});
       },
       "КҮН", false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameRun run(withSave(kunBoard()));
    run.advance(1);
    c.play(run);
    EXPECT_EQ(row(run), c.row) << "the letters stay where they are";
    EXPECT_EQ(shakeJustStarted(run), c.shakes);
    EXPECT_EQ(wrongSounds(run), c.sounds);
    EXPECT_EQ(countLog(run, "Not Right"), c.notRight);
    EXPECT_EQ(shown(run, "winCanvas"), std::string(c.row) == "КҮН");
  }
}

TEST(Feedback, RevealModeDrawsTheLettersItLocksFadedAndItsPromptBreathing) {
  GameRun run(withSave(kunBoard()));
  run.advance(2);  // every letter has popped in
  RecordingPainter painter;
  platform::draw::TreeRenderer renderer(painter);
  auto draw = [&] {
    painter.calls.clear();
    renderer.draw(run.headless().scene().root(), run.now(), nullptr);
  };
  auto alphaOf = [&](const char* letter) { return painter.drawn(letter).alpha; };

  draw();
  for (const char* letter : {"К", "Ү", "Н"}) EXPECT_FLOAT_EQ(alphaOf(letter), 1) << letter;
  EXPECT_FALSE(painter.drew(ui::kRevealPrompt));

  ScriptedRewarded& ad = watchAd(run);
  ad.earn();
  ad.close();
  run.advance(0.5);
  draw();
  for (const char* letter : {"К", "Ү", "Н"}) EXPECT_LT(alphaOf(letter), 0.5f) << letter;
  EXPECT_FLOAT_EQ(painter.drawn(ui::kRevealPrompt).alpha, 1);
  EXPECT_TRUE(renderer.animating()) << "the prompt breathes while it waits";

  ASSERT_TRUE(run.tapSlot(2));  // Ү is revealed there, its button used up
  run.advance(1);
  draw();
  for (const char* letter : {"К", "Н"}) EXPECT_FLOAT_EQ(alphaOf(letter), 1) << letter;
  EXPECT_FLOAT_EQ(alphaOf("Ү"), 1) << "a revealed letter is as readable as a placed one";
  EXPECT_FALSE(painter.drew(ui::kRevealPrompt));
  EXPECT_FALSE(renderer.animating());
}

TEST(Feedback, TheWatchControlShowsWhileItsAdLoadsAndAnAdClosedEarlyLeavesANotice) {
  GameRun run(withSave(kunBoard()));
  ASSERT_TRUE(run.tap("rewardedVideoButton"));
  EXPECT_TRUE(shown(run, "loading"));
  EXPECT_FALSE(shown(run, "rewardNotice"));

  // While it loads the control still answers a tap with its click, and shows nothing.
  ScriptedRewarded& first = *run.scriptedAds().latestRewarded();
  const int clicksBefore = clicks(run);
  ASSERT_TRUE(run.tap("RewardedYYerButton"));
  EXPECT_EQ(clicks(run), clicksBefore + 1);
  EXPECT_EQ(first.shows, 0);

  first.load();
  EXPECT_FALSE(shown(run, "loading"));
  ASSERT_TRUE(run.tap("RewardedYYerButton"));
  first.close();  // before the reward
  EXPECT_TRUE(shown(run, "rewardedCanvas"));
  EXPECT_TRUE(shown(run, "rewardNotice"));
  EXPECT_TRUE(shown(run, "loading")) << "the next ad is on its way";
  EXPECT_FALSE(run.game().modes().isHelpStarted);

  run.scriptedAds().latestRewarded()->load();
  EXPECT_FALSE(shown(run, "loading"));
  EXPECT_TRUE(shown(run, "rewardNotice")) << "until the offer closes";

  ASSERT_TRUE(run.tap("RewardedNoButton"));
  run.advance(0.55);
  ASSERT_TRUE(run.tap("rewardedVideoButton"));
  EXPECT_FALSE(shown(run, "rewardNotice"));
  EXPECT_FALSE(shown(run, "loading"));
}

TEST(Feedback, AnAdWatchedToTheEndLeavesNoNoticeWhicheverOfItsEventsComesFirst) {
  for (const bool earnedFirst : {true, false}) {
    SCOPED_TRACE(earnedFirst ? "reward, then closed" : "closed, then reward");
    GameRun run(withSave(kunBoard()));
    ScriptedRewarded& ad = watchAd(run);
    if (earnedFirst) ad.earn();
    ad.close();
    if (!earnedFirst) ad.earn();
    EXPECT_TRUE(run.game().modes().isHelpStarted);
    EXPECT_FALSE(shown(run, "rewardedCanvas"));

    ASSERT_TRUE(run.tapSlot(1));  // the reveal ends reveal mode
    ASSERT_TRUE(run.tap("rewardedVideoButton"));
    EXPECT_FALSE(shown(run, "rewardNotice"));
  }
}

}  // namespace
