// The progress a player sees: the level among all levels, where the title screen's play control
// leads, the coins a level or a hint brings or costs (the amount beside the counter and the
// counter counting to its new total), and what the finish screen says the player did.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "app/game/rules.h"
#include "app/levels/words.h"
#include "app/scene/ui_strings.h"
#include "game_fixture.h"
#include "play_helpers.h"

namespace {

using game_fixture::GameRun;
using game_fixture::textOf;
using play::coinLabel;
using play::shown;

const int kLevels = static_cast<int>(Words::answers.size());

TEST(Progress, TheGameScreenShowsTheLevelAmongAllAndTheWinCardItsReward) {
  GameRun::Options options;
  options.save = game_fixture::levelRecord(11, {});
  GameRun run(options);
  run.advance(1);
  EXPECT_EQ(play::levelLabel(run), "12");
  EXPECT_EQ(textOf(run.widget("levelTotal")), "/ " + std::to_string(kLevels));
  ASSERT_TRUE(play::solve(run));
  EXPECT_EQ(textOf(run.widget("winReward")), "+" + std::to_string(rules::kLevelBonus));
  EXPECT_TRUE(shown(run, "winReward"));
}

// Each change shows its amount beside the counter for a while; the counter counts to the new
// total over a few frames, or shows it at once for a player who asked for less motion.
TEST(Progress, TheCoinCounterShowsTheChangeAndCountsToTheNewTotal) {
  struct Case {
    const char* name;
    std::function<void(GameRun&)> act;
    int before, after;
    const char* change;
  };
  const Case cases[] = {
      {"a level's reward", [](GameRun& run) {
         ASSERT_TRUE(play::solve(run));
         run.advance(rules::kNextButtonDelay + 0.1);
         ASSERT_TRUE(run.tap("NextButton"));
       }, 100, 105, "+5"},
      {"a coin hint", [](GameRun& run) {
         ASSERT_TRUE(run.tap("helpButton"));
         ASSERT_TRUE(run.tap("helpYesButton"));
       }, 100, 50, "\u221250"},
      {"the Instagram bonus", [](GameRun& run) {
         ASSERT_TRUE(run.tap("Insta"));
         ASSERT_TRUE(run.tap("followInsta"));
       }, 100, 300, "+200"},
  };
  for (const Case& c : cases) {
    for (const bool reduced : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (reduced ? ", less motion" : ""));
      GameRun::Options options;
      options.prefs = {{"coins", c.before}};
      options.reducedMotion = reduced;
      GameRun run(options);
      run.advance(1);
      c.act(run);
      EXPECT_EQ(textOf(run.widget("coinsChange")), c.change);
      EXPECT_TRUE(shown(run, "coinsChange"));
      EXPECT_EQ(play::prefCoins(run), c.after) << "stored at once";
      EXPECT_EQ(coinLabel(run), std::to_string(reduced ? c.after : c.before));
      if (!reduced) {
        run.advance(rules::kCoinCountStep * rules::kCoinCountSteps / 2);
        const int halfway = std::stoi(coinLabel(run));
        EXPECT_GT(std::abs(halfway - c.before), 0);
        EXPECT_GT(std::abs(c.after - halfway), 0);
      }
      run.advance(rules::kCoinCountStep * rules::kCoinCountSteps + 0.05);
      EXPECT_EQ(coinLabel(run), std::to_string(c.after));
      run.advance(rules::kCoinChangeShown);
      EXPECT_FALSE(shown(run, "coinsChange"));
    }
  }
}

// A progress reset and a level setup change or store the coins without telling a change.
TEST(Progress, TheProgressResetShowsTheStartingCoinsWithoutAChange) {
  GameRun::Options options;
  options.prefs = {{"coins", 300}};
  options.reducedMotion = false;
  GameRun run(options);
  run.advance(1);
  ASSERT_TRUE(run.tap("openPauseCanvas"));
  ASSERT_TRUE(run.tap("startOver"));
  ASSERT_TRUE(run.tap("closeApp"));
  EXPECT_EQ(coinLabel(run), std::to_string(rules::kStartingCoins));
  EXPECT_FALSE(shown(run, "coinsChange"));
}

// Nothing before the first game; the level in play once a save exists; that all are done
// after the last.
TEST(Progress, TheTitleScreenSaysWherePlayLeads) {
  struct Case {
    const char* name;
    std::optional<int> levelIndex;
    std::optional<std::string> line;
  };
  const Case cases[] = {{"a first run", std::nullopt, std::nullopt},
                        {"level 1 under way", 0, "1-деңгээл"},
                        {"level 12", 11, "12-деңгээл"},
                        {"every level solved", kLevels, ui::kFinishBody},
                        {"a save the game could not have written", kLevels + 5, std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameRun::Options options;
    options.firstScene = scenes::kTitle;
    if (c.levelIndex) options.save = game_fixture::levelRecord(*c.levelIndex, {});
    GameRun run(options);
    run.advance(0.1);
    EXPECT_EQ(shown(run, "playLevel"), c.line.has_value());
    if (c.line) {
      EXPECT_EQ(textOf(run.widget("playLevel")), *c.line);
    }
  }
}

// The levels solved, the coin hints and the reveals are counted in the preference store as
// they happen, and the finish screen tells them.
TEST(Progress, TheFinishScreenSaysWhatThePlayerDid) {
  GameRun::Options options;
  options.save = game_fixture::levelRecord(kLevels - 1, {});
  options.prefs = {{"coins", 100}, {"levelsSolved", 40}, {"coinHintsUsed", 2}};
  GameRun run(options);
  run.advance(1);
  ASSERT_TRUE(run.tap("helpButton"));
  ASSERT_TRUE(run.tap("helpYesButton"));
  EXPECT_EQ(run.prefs().getInt("coinHintsUsed", 0), 3);
  run.advance(1);
  ASSERT_TRUE(run.earnReveal());
  run.advance(0.1);
  std::size_t open = 0;
  while (run.game().board().slots[open].revealed) ++open;
  ASSERT_TRUE(run.tap(run.slot(static_cast<int>(open) + 1)));
  EXPECT_EQ(run.prefs().getInt("revealsUsed", 0), 1);
  // The letters of the slots still open, each from a button showing it.
  const Board& board = run.game().board();
  for (std::size_t j = 0; j < board.slots.size(); ++j) {
    if (board.slots[j].revealed) continue;
    const int k = run.buttonShowing(game_fixture::utf8(board.answer.substr(j, 1)));
    ASSERT_GT(k, 0);
    ASSERT_TRUE(run.tap("btn" + std::to_string(k)));
  }
  ASSERT_TRUE(run.game().won());
  run.advance(rules::kNextButtonDelay + 0.1);
  ASSERT_TRUE(run.tap("NextButton"));
  EXPECT_EQ(run.prefs().getInt("levelsSolved", 0), 41);
  ASSERT_TRUE(run.game().finished());
  EXPECT_EQ(textOf(run.widget("finishSolved")), "Чечилген деңгээлдер: 41");
  EXPECT_EQ(textOf(run.widget("finishHints")), "Жардам: 3 · Акысыз: 1");
  EXPECT_TRUE(shown(run, "finishHints"));
}

}  // namespace
