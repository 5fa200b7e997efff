// Letter moves and the answer check, played by taps on the headless game: placing, taking back,
// wrong rows, repeated letters, and moves that a restart forgets.
#include <gtest/gtest.h>

#include "play_helpers.h"

namespace {

using namespace play;

// Level 1 (КҮН) with its letters on btn1..btn3 and fillers after them.
GameRun::Options levelOneBoard() {
  // Neither Ф nor Ш is in the answer, so each answer letter sits on exactly one button and tests
  // can tap by fixed number.
  return withSave(
      boardRecord(0, {"К", "Ү", "Н", "Ф", "Ш", "Ф", "Ш", "Ф", "Ш", "Ф", "Ш", "Ф", "Ш", "Ф"}));
}

TEST(LetterMoves, ALevelSolvedByTapsShowsTheWinPanel) {
  GameRun run;  // a fresh install: level 1 dealt by the seeded random
  // Taken after the launch, so any save made while starting up is not counted against the moves.
  const int savesBefore = savesWritten(run);
  const std::vector<std::string> answer = lettersOf(run.game().board().answer);
  ASSERT_EQ(answer, (std::vector<std::string>{"К", "Ү", "Н"}));

  for (std::size_t j = 0; j < answer.size(); ++j) {
    SCOPED_TRACE(j);
    // Checked before each tap, the last included, so a panel that opens with only two of the three
    // letters placed fails here.
    EXPECT_FALSE(shown(run, "winCanvas"));
    // The deal is shuffled, so the button is looked up by its letter; 0 means that no button shows
    // it.
    const int k = run.buttonShowing(answer[j]);
    ASSERT_NE(k, 0);
    ASSERT_TRUE(run.tapLetter(k));

    SceneObject& slot = run.slot(static_cast<int>(j) + 1);
    EXPECT_EQ(game_fixture::textOf(slot), answer[j]);
    // While a letter is placed, the slot's label carries the tag of the button it came from, and a
    // take-back relies on that to find the way home.
    EXPECT_EQ(labelTag(slot), "b" + std::to_string(k));
    EXPECT_EQ(spriteOf(slot), kPlaced);
    EXPECT_TRUE(interactable(slot));
    SceneObject& button = run.letterButton(k);
    EXPECT_EQ(run.letterOn(k), "");
    EXPECT_EQ(spriteOf(button), kUsedUp);
    EXPECT_FALSE(interactable(button));
    EXPECT_EQ(button.tag, "b" + std::to_string(k));
  }

  EXPECT_EQ(countLog(run, "Right"), 1);
  EXPECT_EQ(countLog(run, "Not Right"), 0);
  EXPECT_TRUE(shown(run, "winCanvas"));
  EXPECT_EQ(savesWritten(run), savesBefore);  // a win saves nothing either
}

TEST(LetterMoves, ATakeBackFromTheMiddleLeavesAGapThatTheNextLetterFills) {
  // Level 3, КАГАЗ.
  GameRun run(withSave(
      boardRecord(2, {"К", "А", "Г", "А", "З", "Ф", "Ф", "Ф", "Ф", "Ф", "Ф", "Ф", "Ф", "Ф"})));
  ASSERT_TRUE(run.tapLetter(1));
  ASSERT_TRUE(run.tapLetter(2));
  ASSERT_TRUE(run.tapLetter(3));
  ASSERT_EQ(row(run), "КАГ__");

  const int clicksBefore = clicks(run);
  ASSERT_TRUE(run.tapSlot(2));
  EXPECT_EQ(clicks(run), clicksBefore + 1);
  EXPECT_EQ(row(run), "К_Г__");
  // The label gives up b2 and carries the slot's own tag again, so nothing still links the empty
  // slot to the button.
  EXPECT_EQ(stateOf(run.slot(2)), (WidgetState{"", "t2", "t2", kPlainSlot, true}));
  EXPECT_EQ(stateOf(run.letterButton(2)), (WidgetState{"А", "b2", "", kAvailable, true}));

  ASSERT_TRUE(run.tapLetter(5));  // З goes into the gap, not after Г
  EXPECT_EQ(row(run), "КЗГ__");
  EXPECT_EQ(labelTag(run.slot(2)), "b5");
  EXPECT_EQ(spriteOf(run.slot(2)), kPlaced);

  // btn2 got its А back and can be used again. With the gap closed, the first empty slot is now
  // the fourth, and the fifth stays open, so no check is due.
  ASSERT_TRUE(run.tapLetter(2));
  EXPECT_EQ(row(run), "КЗГА_");
  EXPECT_EQ(countLog(run, "Right") + countLog(run, "Not Right"), 0);
}

TEST(LetterMoves, ATakeBackReturnsTheLetterToTheButtonItCameFrom) {
  GameRun run(withSave(
      boardRecord(0, {"Ф", "К", "Ү", "Н", "Ш", "Ф", "Ш", "Ф", "Ш", "Ф", "Ш", "Ф", "Ш", "Ф"})));
  ASSERT_TRUE(run.tapLetter(2));  // К into slot 1
  ASSERT_TRUE(run.tapLetter(3));  // Ү into slot 2
  // With К on btn2 and Ү on btn3, slot and button numbers differ, so a take-back that used the
  // slot's number would return the letter to the wrong button.
  ASSERT_EQ(row(run), "КҮ_");

  // btn2 is empty too and comes first, but the letter's home tag names btn3.
  ASSERT_TRUE(run.tapSlot(2));
  EXPECT_EQ(stateOf(run.letterButton(3)), (WidgetState{"Ү", "b3", "", kAvailable, true}));
  EXPECT_EQ(stateOf(run.letterButton(2)), (WidgetState{"", "b2", "", kUsedUp, false}));
  EXPECT_EQ(row(run), "К__");

  // Slot 1 is emptied after slot 2, so the letters need not come back in the reverse order of
  // placing.
  ASSERT_TRUE(run.tapSlot(1));
  EXPECT_EQ(stateOf(run.letterButton(2)), (WidgetState{"К", "b2", "", kAvailable, true}));
  EXPECT_EQ(stateOf(run.slot(1)), (WidgetState{"", "t1", "t1", kPlainSlot, true}));
  EXPECT_EQ(countLog(run, "Right") + countLog(run, "Not Right"), 0);  // no check on take-back
}

TEST(LetterMoves, AFullWrongRowKeepsItsLettersAndEveryFurtherTapChecksAgain) {
  GameRun run(levelOneBoard());
  // Letters go to the first empty slot, so tapping btn3, btn2, btn1 spells Н, Ү, К, a full row in
  // the wrong order.
  ASSERT_TRUE(run.tapLetter(3));
  ASSERT_TRUE(run.tapLetter(2));
  EXPECT_EQ(countLog(run, "Not Right"), 0);  // no check before the row is full
  ASSERT_TRUE(run.tapLetter(1));

  EXPECT_EQ(row(run), "НҮК");
  EXPECT_EQ(countLog(run, "Not Right"), 1);
  EXPECT_EQ(countLog(run, "Right"), 0);
  EXPECT_FALSE(shown(run, "winCanvas"));

  const DrawnBoard before = boardOf(run);
  const int clicksBefore = clicks(run);
  ASSERT_TRUE(run.tapLetter(4));  // the tap reaches the button, but there is no empty slot
  EXPECT_EQ(boardOf(run), before);
  EXPECT_EQ(run.letterOn(4), "Ф");
  EXPECT_EQ(clicks(run), clicksBefore + 1);
  // The tap places nothing, yet the row is still full and is judged again, so the count goes from
  // 1 to 2.
  EXPECT_EQ(countLog(run, "Not Right"), 2);
  EXPECT_EQ(countLog(run, "Right"), 0);
}

TEST(LetterMoves, ATapOnAnEmptySlotOnlyClicks) {
  struct Case {
    const char* name;
    bool emptiedByTakeBack;
  };
  // Both cases must behave alike: the second shows that a take-back leaves nothing behind that
  // another tap could return.
  for (const Case c : {Case{"fresh slot", false}, Case{"slot emptied by a take-back", true}}) {
    SCOPED_TRACE(c.name);
    GameRun run(levelOneBoard());
    if (c.emptiedByTakeBack) {
      ASSERT_TRUE(run.tapLetter(1));
      ASSERT_TRUE(run.tapSlot(1));
      ASSERT_EQ(labelTag(run.slot(1)), "t1");
    }
    const DrawnBoard before = boardOf(run);
    const int clicksBefore = clicks(run);
    // Comparing the whole log's length catches any new message, not just the two verdicts of the
    // answer check.
    const std::size_t logBefore = run.log().size();
    const int savesBefore = savesWritten(run);

    ASSERT_TRUE(run.tapSlot(1));
    EXPECT_EQ(boardOf(run), before);
    EXPECT_EQ(clicks(run), clicksBefore + 1);
    EXPECT_EQ(run.log().size(), logBefore);
    EXPECT_EQ(savesWritten(run), savesBefore);
  }
}

TEST(LetterMoves, AnyButtonWithARepeatedLetterFillsAnySlotOfIt) {
  // Level 2, НАН, with Н on btn1 and btn3.
  struct Case {
    const char* name;
    std::vector<int> taps;
  };
  const Case cases[] = {
      {"btn1 first", {1, 2, 3}},
      {"btn3 first", {3, 2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameRun run(withSave(
        boardRecord(1, {"Н", "А", "Н", "Ф", "Ш", "Ф", "Ш", "Ф", "Ш", "Ф", "Ш", "Ф", "Ш", "Ф"})));
    // Each case has its own game, so the single Right expected below comes from these three taps
    // alone.
    for (int k : c.taps) ASSERT_TRUE(run.tapLetter(k));
    EXPECT_EQ(row(run), "НАН");
    // The row reads НАН either way, and only the tags tell the two Н apart: taps 3, 2, 1 leave b3
    // on slot 1 and b1 on slot 3.
    EXPECT_EQ(labelTag(run.slot(1)), "b" + std::to_string(c.taps[0]));
    EXPECT_EQ(labelTag(run.slot(3)), "b" + std::to_string(c.taps[2]));
    EXPECT_EQ(countLog(run, "Right"), 1);
    EXPECT_TRUE(shown(run, "winCanvas"));
  }
}

TEST(LetterMoves, MovesAreNotSavedAndARestartPutsTheLettersBack) {
  GameRun run;
  const std::vector<std::string> dealt = run.letters();
  const auto savedBytes = run.saveBytes();
  const int savesBefore = savesWritten(run);

  // Both numbers are looked up before any move, as a used-up button no longer shows its letter.
  // The first stays valid after the take-back, which returns К to the same button.
  const int first = run.buttonShowing("К");
  const int second = run.buttonShowing("Ү");
  ASSERT_TRUE(run.tapLetter(first));
  ASSERT_TRUE(run.tapLetter(second));
  ASSERT_TRUE(run.tapSlot(1));
  ASSERT_TRUE(run.tapLetter(first));
  // Stopping one letter short of КҮН keeps the answer check and the win out of this test.
  ASSERT_EQ(row(run), "КҮ_");
  EXPECT_EQ(savesWritten(run), savesBefore);
  EXPECT_EQ(run.saveBytes(), savedBytes);

  run.relaunch();
  EXPECT_EQ(run.letters(), dealt);
  EXPECT_EQ(row(run), "___");
  // Equal letters alone would not show that the two used buttons take taps again and carry their
  // home tags, so all 14 are checked.
  for (int k = 1; k <= 14; ++k) {
    SCOPED_TRACE(k);
    EXPECT_TRUE(interactable(run.letterButton(k)));
    EXPECT_EQ(run.letterButton(k).tag, "b" + std::to_string(k));
  }
}

}  // namespace
