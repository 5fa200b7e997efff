// Level completion: the win timeline on the virtual clock, the next-level step with and without
// an interstitial, the finish panel after the last level, one win per level, and restarts
// between a win and the next button.
#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "play_helpers.h"

namespace {

using namespace play;

// What the win panel shows at one moment of the timeline. Each correct-word button and each
// star is "+" once its "start" animation has begun and "-" before, in row order.
struct WinView {
  std::string letters;
  std::string stars;
  bool nextButton = false;
  bool operator==(const WinView&) const = default;
};

std::ostream& operator<<(std::ostream& out, const WinView& v) {
  return out << "{letters \"" << v.letters << "\", stars \"" << v.stars << "\", next "
             << (v.nextButton ? "shown" : "hidden") << "}";
}

std::string started(const std::vector<SceneObject*>& objects) {
  std::string out;
  for (SceneObject* object : objects) out += animatorStarted(*object, "start") ? '+' : '-';
  return out;
}

WinView viewOf(GameRun& run) {
  return {started(correctWordRow(run)), started(starsOnScreen(run)), shown(run, "NextButton")};
}

// The view expected `tenths` tenths of a second after the winning tap; `before` asks for the
// last frame before that moment instead. Letter i pops at i tenths, the stars are made at 0.8 s
// and star i pops at 0.8 s + i tenths, the next button comes at 2 s.
WinView expectedAt(int tenths, bool before, int letters) {
  auto reached = [&](int at) { return before ? at < tenths : at <= tenths; };
  WinView view;
  for (int i = 1; i <= letters; ++i) view.letters += reached(i) ? '+' : '-';
  if (reached(8)) {
    for (int i = 1; i <= 5; ++i) view.stars += reached(8 + i) ? '+' : '-';
  }
  view.nextButton = reached(20);
  return view;
}

// Solves the level on screen and waits for the next button.
void winAndWait(GameRun& run) {
  ASSERT_TRUE(solve(run));
  run.advance(2.0);
  ASSERT_TRUE(shown(run, "NextButton"));
}

void expectNoLevelWidgetsLeft(GameRun& run) {
  EXPECT_TRUE(correctWordRow(run).empty());
  EXPECT_TRUE(starsOnScreen(run).empty());
}

// ---- The win ------------------------------------------------------------------------------------

TEST(Completion, TheWinTimelineIsExactOnTheVirtualClock) {
  for (const int levelIndex : {0, 91}) {  // КҮН, and МИКРОСКОП whose row outlasts 0.8 s
    SCOPED_TRACE(answerOf(levelIndex));
    GameRun run(withSave(answerFirstRecord(levelIndex)));
    const std::u16string answer = run.game().board().answer;
    const int n = static_cast<int>(answer.size());

    ASSERT_TRUE(run.spell(answer.substr(0, answer.size() - 1)));
    EXPECT_FALSE(shown(run, "winCanvas"));
    const std::size_t soundsBefore = run.headless().audio().played.size();
    ASSERT_TRUE(run.spell(answer.substr(answer.size() - 1)));
    Since since(run);

    // At once: the click, both win sounds, the win panel and the whole row, none popped yet.
    const auto& played = run.headless().audio().played;
    ASSERT_EQ(played.size(), soundsBefore + 3);
    EXPECT_EQ(played[soundsBefore].clip, "click");
    EXPECT_EQ(played[soundsBefore + 1].source, "game");
    EXPECT_EQ(played[soundsBefore + 1].clip, "correct");
    EXPECT_EQ(played[soundsBefore + 2].source, "game");
    EXPECT_EQ(played[soundsBefore + 2].clip, "stars");
    EXPECT_TRUE(shown(run, "winCanvas"));
    std::vector<std::string> rowLetters;
    for (SceneObject* letter : correctWordRow(run))
      rowLetters.push_back(game_fixture::textOf(*letter));
    EXPECT_EQ(rowLetters, lettersOf(answer));
    EXPECT_EQ(viewOf(run), expectedAt(0, false, n));

    // Both sides of every moment something happens.
    std::set<int> moments{8, 20};
    for (int i = 1; i <= n; ++i) moments.insert(i);
    for (int i = 1; i <= 5; ++i) moments.insert(8 + i);
    for (const int tenths : moments) {
      SCOPED_TRACE(std::to_string(tenths / 10.0) + " s");
      since.justBefore(tenths / 10.0);
      EXPECT_EQ(viewOf(run), expectedAt(tenths, true, n));
      if (tenths == 20) {
        EXPECT_FALSE(run.tap("NextButton"));
      }
      since.at(tenths / 10.0);
      EXPECT_EQ(viewOf(run), expectedAt(tenths, false, n));
    }
    EXPECT_EQ(played.size(), soundsBefore + 3);
  }
}

TEST(Completion, TheWinRunsOncePerLevelAndTheBoardTakesNoTapsUnderTheWinPanel) {
  GameRun run(withSave(answerFirstRecord(2)));  // КАГАЗ on btn1..btn5
  ASSERT_TRUE(solve(run));
  const DrawnBoard atWin = boardOf(run);

  for (int k = 1; k <= 14; ++k) EXPECT_FALSE(run.tapLetter(k)) << "btn" << k;
  for (int j = 1; j <= 5; ++j) EXPECT_FALSE(run.tapSlot(j)) << "slot " << j;
  EXPECT_FALSE(run.tap("helpButton"));
  EXPECT_FALSE(run.tap("rewardedVideoButton"));
  EXPECT_EQ(boardOf(run), atWin);

  // A letter tap that reaches the board by another route runs the answer check again, which
  // finds the answer again, but the win already on screen is not started a second time.
  run.letterButton(6).button->onTap(run.letterButton(6));
  EXPECT_EQ(countLog(run, "Right"), 2);
  run.advance(2.0);
  EXPECT_EQ(correctWordRow(run).size(), 5u);
  EXPECT_EQ(starsOnScreen(run).size(), 5u);
  EXPECT_EQ(played(run, "game", "correct"), 1);

  ASSERT_TRUE(run.tap("NextButton"));
  expectNoLevelWidgetsLeft(run);
  run.advance(3.0);  // no second set of delayed calls is still waiting
  expectNoLevelWidgetsLeft(run);
  EXPECT_FALSE(shown(run, "NextButton"));
}

// ---- The next-level step ------------------------------------------------------------------------

TEST(Completion, TheNextButtonPaysTheLevelBonusSavesAndSetsUpTheNextLevel) {
  GameRun run(withSave(answerFirstRecord(2), {{"coins", 70}}));  // level 3, КАГАЗ
  winAndWait(run);
  const std::size_t writesBefore = run.files().writes.size();
  const int clicksBefore = clicks(run);

  ASSERT_TRUE(run.tap("NextButton"));
  EXPECT_EQ(clicks(run), clicksBefore + 1);
  EXPECT_EQ(run.game().coins(), 70 + rules::kLevelBonus);
  EXPECT_EQ(prefCoins(run), 70 + rules::kLevelBonus);
  EXPECT_EQ(coinLabel(run), std::to_string(70 + rules::kLevelBonus));
  EXPECT_EQ(levelLabel(run), "4");
  EXPECT_EQ(clues(run), cluesOf(3));
  EXPECT_FALSE(shown(run, "winCanvas"));
  EXPECT_FALSE(shown(run, "NextButton"));
  expectNoLevelWidgetsLeft(run);

  // Level 4's slots replace level 3's; every letter button is available with its home tag.
  ASSERT_EQ(slotsOnScreen(run).size(), 5u);
  EXPECT_EQ(row(run), "_____");
  EXPECT_EQ(run.game().board().answer, u"СЕЗИМ");
  for (int k = 1; k <= 14; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(run.letterButton(k).tag, "b" + std::to_string(k));
    EXPECT_TRUE(interactable(run.letterButton(k)));
    EXPECT_EQ(spriteOf(run.letterButton(k)), kAvailable);
    EXPECT_NE(run.letterOn(k), "");
  }

  // One save: the new level with its deal and home tags.
  ASSERT_EQ(run.files().writes.size(), writesBefore + 1);
  const auto dealSave = record_codec::decode(run.files().writes[writesBefore].bytes);
  ASSERT_TRUE(dealSave);
  EXPECT_EQ(dealSave->level, 4);
  EXPECT_EQ(dealSave->levelIndex, 3);
  EXPECT_EQ(dealSave->imagePosition, 12);
  for (int k = 1; k <= 14; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(dealSave->b[k - 1], run.letterOn(k));
    EXPECT_EQ(dealSave->t[k - 1], "b" + std::to_string(k));
  }
  EXPECT_EQ(*dealSave, run.game().record());

  // The new level plays.
  winAndWait(run);
}

// One long frame (a stalled app, a hidden browser tab) brings the next button in the same
// frame as the stars, whose pops still wait: the next level must not run them on the stars
// it destroyed (a use after free that the sanitizer build reports).
TEST(Completion, TheNextButtonAfterALongFrameLeavesNoStepOnTheDestroyedStars) {
  GameRun run(withSave(answerFirstRecord(0)));
  ASSERT_TRUE(solve(run));
  run.headless().engine().frame(3.0);
  ASSERT_TRUE(shown(run, "NextButton"));
  EXPECT_EQ(started(starsOnScreen(run)), "-----") << "the stars were made, none popped yet";

  ASSERT_TRUE(run.tap("NextButton"));
  run.advance(1.0);
  expectNoLevelWidgetsLeft(run);
  EXPECT_EQ(run.game().progress().level(), 2);
  winAndWait(run);
  EXPECT_EQ(started(starsOnScreen(run)), "+++++") << "the new level's stars pop as usual";
}

// The stored count comes from a file the player can edit: the level bonus stops at the
// largest count instead of overflowing.
TEST(Completion, TheLevelBonusStopsAtTheLargestCount) {
  GameRun run(withSave(answerFirstRecord(2), {{"coins", INT_MAX - 2}}));
  winAndWait(run);
  ASSERT_TRUE(run.tap("NextButton"));
  EXPECT_EQ(run.game().coins(), INT_MAX);
  EXPECT_EQ(prefCoins(run), INT_MAX);
}

TEST(Completion, AnInterstitialIsShownWhenLoadedAndReplacedWhenClosed) {
  for (const bool loaded : {true, false}) {
    SCOPED_TRACE(loaded ? "loaded" : "not loaded");
    GameRun run(withSave(answerFirstRecord(2)));
    auto& ads = run.scriptedAds();
    platform::headless::ScriptedInterstitial* first = ads.latestInterstitial();
    first->loaded = loaded;
    winAndWait(run);
    const std::size_t callsBefore = run.ads().calls.size();

    ASSERT_TRUE(run.tap("NextButton"));
    EXPECT_EQ(first->shows, loaded ? 1 : 0);
    // The next level is set up at once, under the ad when there is one.
    EXPECT_EQ(levelLabel(run), "4");
    EXPECT_EQ(slotsOnScreen(run).size(), 5u);
    EXPECT_EQ(run.ads().calls.size(), callsBefore);  // a show requests nothing
    EXPECT_EQ(run.tapLetter(1), !loaded);            // the ad covers the board
    if (!loaded) continue;

    first->close();
    EXPECT_TRUE(first->destroyed);
    ASSERT_EQ(run.ads().calls.size(), callsBefore + 1);
    EXPECT_EQ(run.ads().calls.back(), "interstitial");
    platform::headless::ScriptedInterstitial* second = ads.latestInterstitial();
    ASSERT_NE(second, first);
    EXPECT_EQ(second->loads, 1);
    EXPECT_EQ(second->unitId, first->unitId);

    // Before the new one has loaded, the next level goes on without an ad.
    winAndWait(run);
    ASSERT_TRUE(run.tap("NextButton"));
    EXPECT_EQ(second->shows, 0);
    EXPECT_EQ(levelLabel(run), "5");
    EXPECT_TRUE(run.tapLetter(1));
  }
}

// The ad service paces its interstitials by what the game reports: the levels solved in all
// (kept in the preference store from one start to the next), the play screen, bought hints.
TEST(Completion, TheGameReportsSolvedLevelsPlayAndBoughtHintsToTheAds) {
  GameRun run(withSave(answerFirstRecord(2), {{"coins", 100}, {"levelsSolved", 3}}));
  auto& ads = run.scriptedAds();
  EXPECT_EQ(ads.levelsSolved, 3);
  EXPECT_TRUE(ads.playing);

  // The count goes up before the next button asks whether an interstitial is loaded.
  int countWhenAsked = -1;
  ads.latestInterstitial()->loaded = true;
  ads.latestInterstitial()->onShow = [&] { countWhenAsked = ads.levelsSolved; };
  winAndWait(run);
  ASSERT_TRUE(run.tap("NextButton"));
  EXPECT_EQ(countWhenAsked, 4);
  EXPECT_EQ(run.prefs().getInt("levelsSolved", 0), 4);
  ads.latestInterstitial()->close();

  EXPECT_EQ(ads.hintsBought, 0);
  ASSERT_TRUE(run.tap("helpButton"));
  run.advance(1);
  ASSERT_TRUE(run.tap("helpYesButton"));
  EXPECT_EQ(ads.hintsBought, 1);

  ASSERT_TRUE(run.tap("arrowBack"));
  run.advance(1);
  ASSERT_EQ(run.headless().scene().buildIndex(), scenes::kTitle);
  EXPECT_FALSE(ads.playing);

  run.headless().relaunch();
  EXPECT_EQ(run.scriptedAds().levelsSolved, 4);
}

TEST(Completion, TheLastLevelLeadsToTheFinishPanelAndNoLevelIsBuilt) {
  GameRun run(withSave(answerFirstRecord(106), {{"coins", 100}}));  // level 107, ДЕҢИЗ
  ASSERT_EQ(levelLabel(run), "107");
  winAndWait(run);
  const std::vector<std::string> atWin = run.letters();
  const int savesBefore = savesWritten(run);

  ASSERT_TRUE(run.tap("NextButton"));
  EXPECT_TRUE(shown(run, "finishCanvas"));
  EXPECT_FALSE(shown(run, "winCanvas"));
  EXPECT_TRUE(slotsOnScreen(run).empty());
  expectNoLevelWidgetsLeft(run);
  EXPECT_EQ(prefCoins(run), 100 + rules::kLevelBonus);
  EXPECT_EQ(coinLabel(run), std::to_string(prefCoins(run)));  // beneath the panel, yet in step
  // The letters stay as they were at the win, every button available.
  EXPECT_EQ(run.letters(), atWin);
  for (int k = 1; k <= 14; ++k) {
    SCOPED_TRACE(k);
    EXPECT_TRUE(interactable(run.letterButton(k)));
    EXPECT_EQ(spriteOf(run.letterButton(k)), kAvailable);
  }

  // One save, the last: one past the catalogue, the finished level's deal, home tags.
  EXPECT_EQ(savesWritten(run), savesBefore + 1);
  const auto saved = run.loadSave();
  ASSERT_TRUE(saved);
  Data expected = answerFirstRecord(106);
  expected.level = 108;
  expected.levelIndex = 107;
  expected.imagePosition = 428;
  EXPECT_EQ(*saved, expected);

  // The finish panel is the end: nothing beneath it takes a tap, nothing is left to run.
  const auto bytes = run.saveBytes();
  for (int k = 1; k <= 14; ++k) EXPECT_FALSE(run.tapLetter(k)) << "btn" << k;
  for (const char* control : {"helpButton", "rewardedVideoButton", "openPauseCanvas", "Insta"}) {
    EXPECT_FALSE(run.tap(control)) << control;
  }
  run.advance(3.0);
  EXPECT_TRUE(shown(run, "finishCanvas"));
  EXPECT_EQ(run.saveBytes(), bytes);

  run.relaunch();
  EXPECT_TRUE(shown(run, "finishCanvas"));
  EXPECT_TRUE(slotsOnScreen(run).empty());
  EXPECT_EQ(run.saveBytes(), bytes);

  // Its start-over control asks first; the yes is the progress reset: level 1 dealt afresh,
  // playable at once.
  ASSERT_TRUE(run.tap("finishReset"));
  EXPECT_EQ(run.saveBytes(), bytes) << "nothing is reset before the answer";
  ASSERT_TRUE(run.tap("closeApp"));
  EXPECT_FALSE(shown(run, "finishCanvas"));
  EXPECT_FALSE(shown(run, "startOverCanvas"));
  EXPECT_EQ(run.game().progress().level(), 1);
  EXPECT_EQ(levelLabel(run), "1");
  EXPECT_EQ(clues(run), cluesOf(0));
  ASSERT_EQ(slotsOnScreen(run).size(), 3u);
  EXPECT_EQ(run.loadSave()->levelIndex, 0);
  EXPECT_TRUE(solveAndAdvance(run));
}

// ---- Restarts around a win ----------------------------------------------------------------------

TEST(Completion, ARestartAfterAWinBeforeTheNextButtonPlaysTheSameLevelAgain) {
  GameRun run(withSave(answerFirstRecord(2)));
  const std::vector<std::string> dealt = run.letters();
  const auto bytes = run.saveBytes();
  ASSERT_TRUE(solve(run));
  run.advance(1.0);  // the stars are out, the next button is not
  ASSERT_EQ(starsOnScreen(run).size(), 5u);

  run.relaunch();
  EXPECT_EQ(run.saveBytes(), bytes);
  EXPECT_EQ(levelLabel(run), "3");
  EXPECT_EQ(row(run), "_____");
  EXPECT_EQ(run.letters(), dealt);
  EXPECT_FALSE(shown(run, "winCanvas"));
  run.advance(2.5);  // start-up schedules no win sequence
  EXPECT_FALSE(shown(run, "winCanvas"));
  expectNoLevelWidgetsLeft(run);

  winAndWait(run);
  ASSERT_TRUE(run.tap("NextButton"));
  EXPECT_EQ(levelLabel(run), "4");
}

TEST(Completion, ALevelWhoseSlotsWereAllRevealedIsWonByOneTapAndStillPays) {
  // Level 1 with КҮН revealed in all three slots by saved hints.
  GameRun run(withSave(
      boardRecord(0, {"К", "Ү", "Н", "Ф", "Ш", "Ф", "Ш", "Ф", "Ш", "Ф", "Ш", "Ф", "Ш", "Ф"},
                  {{1, "t1"}, {2, "t2"}, {3, "t3"}}),
      {{"coins", 20}}));
  EXPECT_EQ(row(run), "КҮН");
  run.advance(2.5);
  EXPECT_FALSE(shown(run, "winCanvas"));
  EXPECT_EQ(countLog(run, "Right"), 0);

  ASSERT_TRUE(run.tapLetter(4));  // no slot is empty: Ф stays, and the check finds the answer
  EXPECT_EQ(run.letterOn(4), "Ф");
  EXPECT_EQ(countLog(run, "Right"), 1);
  EXPECT_TRUE(shown(run, "winCanvas"));
  run.advance(2.0);
  ASSERT_TRUE(run.tap("NextButton"));
  EXPECT_EQ(prefCoins(run), 20 + rules::kLevelBonus);
  EXPECT_EQ(levelLabel(run), "2");
}

}  // namespace
