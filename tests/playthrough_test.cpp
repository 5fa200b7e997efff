// The whole game played by taps on the headless backend: every level in order from a fresh
// install to the finish panel, with restarts, a coin hint and interstitials on the way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play_helpers.h"

namespace {

using namespace play;

constexpr int kLevels = 107;
constexpr int kHintLevel = 19;     // a coin hint, then a restart, on level 20
constexpr int kRestartLevel = 53;  // a restart with a letter placed, on level 54

// Taps the right letter into every open slot, in slot order.
bool fillOpenSlots(GameRun& run) {
  const std::vector<std::string> answer = lettersOf(run.game().board().answer);
  for (std::size_t j = 0; j < answer.size(); ++j) {
    if (!run.slotText(static_cast<int>(j) + 1).empty()) continue;
    const int k = run.buttonShowing(answer[j]);
    if (k == 0 || !run.tapLetter(k)) return false;
  }
  return true;
}

// A restart as the player makes one; the rating prompt of the third start-up is declined.
void restart(GameRun& run) {
  run.relaunch();
  if (shown(run, "rateCanvas")) {
    ASSERT_TRUE(run.tap("rateNo"));
    run.advance(0.55);
  }
}

TEST(Playthrough, EveryLevelInOrderFromAFreshStartToTheFinishPanel) {
  GameRun run;
  int coins = rules::kStartingCoins;
  int interstitialsShown = 0;

  for (int index = 0; index < kLevels; ++index) {
    SCOPED_TRACE("level " + std::to_string(index + 1) + ", " + answerOf(index));
    ASSERT_EQ(levelLabel(run), std::to_string(index + 1));
    ASSERT_EQ(clues(run), cluesOf(index));
    ASSERT_EQ(coinLabel(run), std::to_string(coins));
    ASSERT_EQ(run.game().board().answer, Words::answers[static_cast<std::size_t>(index)]);
    ASSERT_EQ(slotsOnScreen(run).size(), Words::answers[static_cast<std::size_t>(index)].size());

    if (index == kHintLevel) {
      ASSERT_TRUE(run.tap("helpButton"));
      ASSERT_TRUE(run.tap("helpYesButton"));
      coins -= rules::kHintPrice;
      ASSERT_EQ(prefCoins(run), coins);
      const std::string withHint = row(run);
      restart(run);
      EXPECT_EQ(row(run), withHint);
      EXPECT_EQ(coinLabel(run), std::to_string(coins));
    }
    if (index == kRestartLevel) {
      const std::vector<std::string> dealt = run.letters();
      ASSERT_TRUE(run.tapLetter(run.buttonShowing(lettersOf(run.game().board().answer)[0])));
      restart(run);
      EXPECT_EQ(run.letters(), dealt);
      EXPECT_EQ(clues(run), cluesOf(index));
    }

    ASSERT_TRUE(fillOpenSlots(run));
    ASSERT_TRUE(shown(run, "winCanvas"));
    run.advance(2.0);
    // Every tenth level an interstitial is ready when the next button is tapped.
    auto* interstitial = run.scriptedAds().latestInterstitial();
    if (index % 10 == 9) interstitial->loaded = true;
    ASSERT_TRUE(run.tap("NextButton"));
    coins += rules::kLevelBonus;
    ASSERT_EQ(prefCoins(run), coins);
    if (interstitial->showing) {
      ++interstitialsShown;
      interstitial->close();
    }
  }

  EXPECT_EQ(interstitialsShown, 10);
  EXPECT_EQ(coins, rules::kStartingCoins + rules::kLevelBonus * kLevels - rules::kHintPrice);
  EXPECT_TRUE(shown(run, "finishCanvas"));
  EXPECT_TRUE(slotsOnScreen(run).empty());
  const auto saved = run.loadSave();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->level, 108);
  EXPECT_EQ(saved->levelIndex, 107);
  EXPECT_EQ(saved->imagePosition, 428);

  // The end is saved: a restart comes back to the finish panel, and nothing is written.
  const auto bytes = run.saveBytes();
  restart(run);
  EXPECT_TRUE(shown(run, "finishCanvas"));
  EXPECT_TRUE(slotsOnScreen(run).empty());
  EXPECT_FALSE(run.tapLetter(1));
  EXPECT_EQ(run.saveBytes(), bytes);
  EXPECT_EQ(prefCoins(run), coins);
}

}  // namespace
