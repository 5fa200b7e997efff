// The board as a plain value: its moves and its record, with no widget in sight.
#include "app/game/board.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

#include "platform/text.h"

namespace {

// Hands out the given numbers in order, then the range's minimum.
class ScriptedRandom : public platform::Random {
 public:
  explicit ScriptedRandom(std::deque<int> values) : values_(std::move(values)) {}
  int range(int min, int) override {
    if (values_.empty()) return min;
    const int v = values_.front();
    values_.pop_front();
    return v;
  }

 private:
  std::deque<int> values_;
};

// A dealt board for КҮН: К on btn2, Ү on btn5, Н on btn9, fillers А elsewhere.
Board dealtBoard() {
  Board board;
  board.setHomeTags();
  board.startLevel(u"КҮН");
  for (std::size_t k = 0; k < kLetterButtons; ++k) board.buttons[k].letter = u"А";
  board.buttons[1].letter = u"К";
  board.buttons[4].letter = u"Ү";
  board.buttons[8].letter = u"Н";
  for (std::size_t k = 0; k < kLetterButtons; ++k) board.b[k] = board.buttons[k].letter;
  return board;
}

TEST(Board, TheDealDrawsAButtonForEachAnswerLetterThenAButtonAndAFillerPerTry) {
  Board board;
  board.startLevel(u"АЙ");
  // А onto btn3; Й: btn3 is taken, so btn4; fillers: (btn4 taken, filler 0), then btn1..btn12
  // with fillers 1..12, then btn13 and btn14 with filler 0.
  std::deque<int> draws{2, 2, 3, 3, 0};
  const int buttons[] = {0, 1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
  for (int i = 0; i < 12; ++i) {
    draws.push_back(buttons[i]);
    draws.push_back(i == 11 ? 0 : i + 1);
  }
  ScriptedRandom random(draws);
  board.deal(random, u"БВГДЕЖЗИКЛМНОЯ");
  EXPECT_EQ(board.buttons[2].letter, u"А");
  EXPECT_EQ(board.buttons[3].letter, u"Й");
  EXPECT_EQ(board.buttons[0].letter, u"В");
  EXPECT_EQ(board.buttons[13].letter, u"Б");
  for (std::size_t k = 0; k < kLetterButtons; ++k) {
    EXPECT_EQ(board.b[k], board.buttons[k].letter) << "btn" << k + 1;
  }
}

TEST(Board, APlacedLetterGoesBackToTheButtonItCameFrom) {
  Board board = dealtBoard();
  board.place(8);  // Н into slot 1
  board.place(1);  // К into slot 2
  EXPECT_EQ(board.slots[0].letter, u"Н");
  EXPECT_EQ(board.slots[0].from, "b9");
  EXPECT_TRUE(board.slots[1].placedLook);
  EXPECT_EQ(board.buttons[8].face, ButtonFace::Used);
  EXPECT_EQ(board.buttons[8].letter, u"");

  board.takeBack(0);
  EXPECT_EQ(board.buttons[8].letter, u"Н");
  EXPECT_EQ(board.buttons[8].face, ButtonFace::Open);
  EXPECT_EQ(board.slots[0].letter, u"");
  EXPECT_EQ(board.slots[0].from, "t1");
  EXPECT_FALSE(board.slots[0].placedLook);

  // The next letter fills the first empty slot again; an empty slot gives nothing back.
  board.place(4);
  EXPECT_EQ(board.slots[0].letter, u"Ү");
  board.takeBack(2);
  EXPECT_EQ(board.slots[2].from, std::nullopt);
  EXPECT_EQ(board.word(), u"ҮК");
  EXPECT_FALSE(board.full());
}

// The coin hint and reveal mode consume a button the same way and differ in two looks: the
// coin hint uses the button up and leaves the slot as it was drawn; reveal mode leaves the
// button its available look and draws the slot plain.
TEST(Board, BothHintsConsumeTheFirstButtonShowingTheSlotsLetter) {
  struct Case {
    Hint hint;
    ButtonFace consumed;
    bool slotKeepsPlacedLook;
  };
  for (const Case& c :
       {Case{Hint::Coin, ButtonFace::Used, true}, Case{Hint::Reveal, ButtonFace::Given, false}}) {
    SCOPED_TRACE(c.hint == Hint::Coin ? "coin hint" : "reveal mode");
    Board board = dealtBoard();
    board.place(0);  // a filler А into slot 1, where К belongs
    ASSERT_TRUE(board.reveal(0, c.hint));
    EXPECT_EQ(board.slots[0].letter, u"К");
    EXPECT_TRUE(board.slots[0].revealed);
    EXPECT_EQ(board.slots[0].placedLook, c.slotKeepsPlacedLook);
    EXPECT_EQ(board.slots[0].from, "b1") << "the placed letter's button stays used up";
    EXPECT_EQ(board.buttons[0].face, ButtonFace::Used);
    EXPECT_EQ(board.buttons[1].face, c.consumed);
    EXPECT_EQ(board.buttons[1].letter, u"");
    EXPECT_EQ(board.tag[1], "t1");

    // Н is on no button once placed: the slot is revealed all the same, nothing consumed.
    board.place(8);
    EXPECT_FALSE(board.reveal(2, c.hint));
    EXPECT_TRUE(board.slots[2].revealed);
    EXPECT_EQ(board.tag[8], "b9");
  }
}

TEST(Board, TheCoinHintTargetIsADrawnSlotThatTakesTaps) {
  Board board = dealtBoard();
  board.reveal(0, Hint::Coin);
  board.reveal(2, Hint::Coin);
  ScriptedRandom random({0, 2, 0, 1});
  EXPECT_EQ(board.coinHintTarget(random), 1u);
  EXPECT_TRUE(board.anyOpen());
  board.reveal(1, Hint::Coin);
  EXPECT_FALSE(board.anyOpen());
  EXPECT_TRUE(board.full());
  EXPECT_EQ(board.word(), board.answer);
}

TEST(Board, TheRecordKeepsTheDealAndTheHintsButNotThePlacedLetters) {
  Board board = dealtBoard();
  board.place(8);
  board.reveal(1, Hint::Coin);  // Ү from btn5 into slot 2
  const Data record = board.record({2, true});
  EXPECT_EQ(record.level, 3);
  EXPECT_EQ(record.imagePosition, 8);
  EXPECT_EQ(record.levelIndex, 2);
  EXPECT_TRUE(record.instaFirstTime);
  EXPECT_EQ(record.b[4], "Ү");
  EXPECT_EQ(record.t[4], "t2");
  EXPECT_EQ(record.t[8], "b9");

  const Board back = boardFromRecord(record, u"КҮН");
  EXPECT_EQ(back.slots[1].letter, u"Ү");
  EXPECT_TRUE(back.slots[1].revealed);
  EXPECT_EQ(back.buttons[4].face, ButtonFace::Used);
  EXPECT_EQ(back.buttons[4].letter, u"");
  EXPECT_EQ(back.buttons[8].letter, u"Н") << "a placed letter is back on its button";
  EXPECT_EQ(back.slots[0].letter, u"");
  EXPECT_EQ(back.record({2, true}), record);
}

// The shuffle moves the letters of the open buttons only: a used-up button keeps its place, so
// the letter placed from it still goes back there, and the record deals the new order.
TEST(Board, TheShuffleMovesEveryOpenLetterAndLeavesUsedButtonsWhereTheyAre) {
  Board board = dealtBoard();
  const std::u16string distinct = u"АБВГДЕЖЗИЙЛМОП";
  for (std::size_t k = 0; k < kLetterButtons; ++k) {
    if (k != 1 && k != 4 && k != 8) board.buttons[k].letter = distinct.substr(k, 1);
    board.b[k] = board.buttons[k].letter;
  }
  board.place(8);                       // Н into slot 1
  ASSERT_TRUE(board.reveal(1, Hint::Coin));  // Ү from btn5 into slot 2
  const Board before = board;

  ScriptedRandom random({3, 0, 7, 2, 5, 1, 4, 0, 2, 1, 0});
  ASSERT_TRUE(board.shuffle(random));
  std::u16string was;
  std::u16string now;
  for (std::size_t k = 0; k < kLetterButtons; ++k) {
    SCOPED_TRACE("btn" + std::to_string(k + 1));
    EXPECT_EQ(board.buttons[k].face, before.buttons[k].face);
    EXPECT_EQ(board.tag[k], before.tag[k]);
    EXPECT_EQ(board.b[k], board.buttons[k].letter.empty() ? before.b[k] : board.buttons[k].letter);
    if (before.buttons[k].face != ButtonFace::Open) {
      EXPECT_EQ(board.buttons[k].letter, u"");
      continue;
    }
    EXPECT_NE(board.buttons[k].letter, before.buttons[k].letter) << "every open letter moves";
    was += before.buttons[k].letter;
    now += board.buttons[k].letter;
  }
  std::sort(was.begin(), was.end());
  std::sort(now.begin(), now.end());
  EXPECT_EQ(now, was) << "the same letters, in another order";
  EXPECT_EQ(board.slots, before.slots);

  board.takeBack(0);
  EXPECT_EQ(board.buttons[8].letter, u"Н");
  const Board back = boardFromRecord(board.record({0, true}), u"КҮН");
  EXPECT_EQ(back.buttons, board.buttons) << "a resumed board shows the shuffled order";

  // Fewer than two open letters: nothing to move.
  Board nearlyEmpty = dealtBoard();
  for (std::size_t k = 1; k < kLetterButtons; ++k) nearlyEmpty.buttons[k] = {u"", ButtonFace::Used};
  EXPECT_FALSE(nearlyEmpty.shuffle(random));
}

// Taking every letter back empties the slots that hold a placed letter, each to its button;
// a revealed slot keeps its letter.
TEST(Board, TakingAllBackEmptiesEveryPlacedSlotButNotTheRevealedOnes) {
  Board board = dealtBoard();
  EXPECT_FALSE(board.takeAllBack()) << "nothing placed";
  board.place(8);  // Н into slot 1
  board.reveal(1, Hint::Coin);
  board.place(0);  // А into slot 3
  ASSERT_TRUE(board.takeAllBack());
  EXPECT_EQ(board.word(), u"Ү");
  EXPECT_TRUE(board.slots[1].revealed);
  EXPECT_EQ(board.buttons[8].letter, u"Н");
  EXPECT_EQ(board.buttons[0].letter, u"А");
  EXPECT_EQ(board.buttons[0].face, ButtonFace::Open);
  EXPECT_EQ(board.slots[2].from, "t3");
  EXPECT_FALSE(board.takeAllBack());
}

TEST(Board, ARecordSpellsAnAnswerOnlyWithEnoughOfEachLetter) {
  Data record;
  record.b = {"К", "Ү", "Н", "А", "А"};
  EXPECT_TRUE(recordSpells(record, u"КҮН"));
  EXPECT_TRUE(recordSpells(record, u"КАНА"));
  EXPECT_FALSE(recordSpells(record, u"ККҮН"));
  record.b[0] = "КК";  // not one letter: counts as none
  EXPECT_FALSE(recordSpells(record, u"КҮН"));
}

}  // namespace
