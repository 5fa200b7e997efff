// Level setup: the answer slots, the clue words, the deal of answer and filler letters onto the
// fourteen letter buttons, and the save and preference write that end it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/game/rules.h"
#include "app/levels/words.h"
#include "game_fixture.h"

namespace {

using game_fixture::GameRun;
using game_fixture::levelRecord;
using game_fixture::utf8;

// The letters a filler may be: the game's alphabet without its last letter, Я.
const std::u16string kFillers = u"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЭЮ";

// What a board holds: each button's one letter (a failure when a button holds none or two).
std::vector<char16_t> boardLetters(GameRun& run) {
  std::vector<char16_t> out;
  for (int k = 1; k <= 14; ++k) {
    const std::u16string text = platform::fromUtf8(run.letterOn(k)).value_or(u"");
    EXPECT_EQ(text.size(), 1u) << "btn" << k << " shows \"" << run.letterOn(k) << "\"";
    if (!text.empty()) out.push_back(text[0]);
  }
  return out;
}

// The board's letters less one of each answer letter; a failure when an answer letter is
// missing from the board.
std::vector<char16_t> fillersOf(const std::vector<char16_t>& board, std::u16string_view answer) {
  std::vector<char16_t> rest = board;
  for (char16_t letter : answer) {
    auto it = std::find(rest.begin(), rest.end(), letter);
    if (it == rest.end()) {
      ADD_FAILURE() << "the board lacks the answer letter " << utf8(std::u16string(1, letter));
      continue;
    }
    rest.erase(it);
  }
  return rest;
}

// The slots of the level on screen: tags "t1".."tN", names "0".."N-1", empty labels, in order
// under the slot panel.
void expectSlots(GameRun& run, std::size_t n) {
  ASSERT_EQ(run.game().board().slots.size(), n);
  const auto& slots = run.widget("newTextPanel").children();
  ASSERT_EQ(slots.size(), n);
  for (std::size_t j = 0; j < n; ++j) {
    SCOPED_TRACE("slot " + std::to_string(j + 1));
    EXPECT_EQ(slots[j]->tag, "t" + std::to_string(j + 1));
    EXPECT_EQ(slots[j]->name, std::to_string(j));
    EXPECT_EQ(game_fixture::textOf(*slots[j]), "");
  }
}

std::vector<std::string> clues(GameRun& run) {
  std::vector<std::string> out;
  for (int c = 1; c <= 4; ++c)
    out.push_back(game_fixture::textOf(run.widget("t" + std::to_string(c))));
  return out;
}

// A save for level `levelIndex` + 1 holding no letters: they cannot spell the answer, so the
// level is set up afresh.
GameRun::Options freshDealOf(int levelIndex, std::uint64_t seed) {
  GameRun::Options options;
  options.save = levelRecord(levelIndex, {});
  options.seed = seed;
  return options;
}

// The save file and the preference store after a level setup: the deal on the buttons, home
// tags, the progress on screen, the coins.
void expectSavedDeal(GameRun& run) {
  Game& game = run.game();
  const auto saved = run.loadSave();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->level, game.progress().level());
  EXPECT_EQ(saved->levelIndex, game.progress().levelIndex);
  EXPECT_EQ(saved->imagePosition, game.progress().imagePosition());
  for (int k = 1; k <= 14; ++k) {
    SCOPED_TRACE("btn" + std::to_string(k));
    EXPECT_EQ(saved->b[k - 1], run.letterOn(k));
    EXPECT_EQ(saved->t[k - 1], "b" + std::to_string(k));
    EXPECT_EQ(run.letterButton(k).tag, "b" + std::to_string(k));
  }
  EXPECT_EQ(run.prefs().getInt("coins", -1), game.coins());
}

}  // namespace

TEST(LevelSetup, LevelOneHasThreeSlotsItsCluesAndElevenFillers) {
  GameRun run;
  Game& game = run.game();

  EXPECT_EQ(utf8(game.board().answer), "КҮН");
  expectSlots(run, 3);
  EXPECT_EQ(clues(run), (std::vector<std::string>{"ШООЛА", "ЖЫЛДЫЗ", "АСМАН", "САРЫ"}));
  EXPECT_EQ(game_fixture::textOf(run.widget("levelText")), "1");
  EXPECT_EQ(game_fixture::textOf(run.widget("coinsText")), "50");

  const auto fillers = fillersOf(boardLetters(run), u"КҮН");
  EXPECT_EQ(fillers.size(), 11u);
  for (char16_t f : fillers) {
    EXPECT_NE(kFillers.find(f), std::u16string::npos) << utf8(std::u16string(1, f));
  }
}

TEST(LevelSetup, NineLetterAnswersHaveNineSlotsAndFiveFillers) {
  const struct {
    int levelIndex;
    const char* answer;
  } cases[] = {{91, "МИКРОСКОП"}, {93, "ЖАРАТЫЛЫШ"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    GameRun run(freshDealOf(c.levelIndex, 5));
    Game& game = run.game();
    ASSERT_EQ(utf8(game.board().answer), c.answer);
    EXPECT_EQ(game_fixture::textOf(run.widget("levelText")), std::to_string(c.levelIndex + 1));
    expectSlots(run, 9);
    EXPECT_EQ(fillersOf(boardLetters(run), game.board().answer).size(), 5u);
    expectSavedDeal(run);
  }
}

// Every level of the catalogue, two seeds each: the slots, the clue words, the answer's letters
// on the board, and fillers only from the filler alphabet. Letters that are never fillers
// (Я, Ё, Щ, Ъ, Ы, Ь, Ң, Ү, Ө) show up only as often as the answer has them.
TEST(LevelSetup, EveryLevelIsDealtFromItsAnswerAndTheFillerAlphabet) {
  std::map<char16_t, int> fillerCounts;
  for (int levelIndex = 0; levelIndex < static_cast<int>(Words::answers.size()); ++levelIndex) {
    for (std::uint64_t round = 0; round < 2; ++round) {
      const std::uint64_t seed = 1000 + 2 * static_cast<std::uint64_t>(levelIndex) + round;
      SCOPED_TRACE("level " + std::to_string(levelIndex + 1) + ", seed " + std::to_string(seed));
      GameRun run(freshDealOf(levelIndex, seed));
      Game& game = run.game();
      const std::u16string_view answer = Words::answers[levelIndex];
      ASSERT_EQ(game.board().answer, answer);

      expectSlots(run, answer.size());
      std::vector<std::string> expectedClues;
      for (int c = 0; c < 4; ++c)
        expectedClues.push_back(utf8(Words::variants[4 * levelIndex + c]));
      EXPECT_EQ(clues(run), expectedClues);

      const auto board = boardLetters(run);
      const auto fillers = fillersOf(board, answer);
      EXPECT_EQ(fillers.size(), 14 - answer.size());
      for (char16_t f : fillers) {
        ++fillerCounts[f];
        EXPECT_NE(kFillers.find(f), std::u16string::npos)
            << "filler " << utf8(std::u16string(1, f));
      }
      for (char16_t never : std::u16string(u"ЯЁЩЪЫЬҢҮӨ")) {
        EXPECT_LE(std::count(board.begin(), board.end(), never),
                  std::count(answer.begin(), answer.end(), never))
            << utf8(std::u16string(1, never));
      }
    }
  }
  // Over some two thousand fillers, each of the 27 letters turns up: the draw covers the whole
  // filler alphabet, not a part of it.
  for (char16_t f : kFillers) EXPECT_GT(fillerCounts[f], 0) << utf8(std::u16string(1, f));
}

TEST(LevelSetup, SaveAndCoinsHoldTheNewDeal) {
  GameRun::Options options;
  options.prefs = std::map<std::string, int>{{"coins", 120}};
  GameRun run(options);
  EXPECT_EQ(run.game().coins(), 120);
  expectSavedDeal(run);
  EXPECT_EQ(run.loadSave(), run.game().record());
}

// The next level's deal starts from cleared buttons: level 1 is resumed with eleven Я, a letter
// that is never a filler and not in level 2's answer НАН, then solved and advanced.
TEST(LevelSetup, NoLetterOfThePreviousLevelSurvivesTheNextDeal) {
  std::vector<std::string> board = {"К", "Ү", "Н"};
  board.resize(14, "Я");
  GameRun::Options options;
  options.save = levelRecord(0, board);
  GameRun run(options);
  ASSERT_EQ(run.letters(), board);

  ASSERT_TRUE(run.spell(u"КҮН"));
  run.advance(2.1);
  ASSERT_TRUE(run.tap("NextButton"));

  Game& game = run.game();
  ASSERT_EQ(game.progress().level(), 2);
  ASSERT_EQ(utf8(game.board().answer), "НАН");
  expectSlots(run, 3);
  const auto letters = boardLetters(run);
  EXPECT_EQ(std::count(letters.begin(), letters.end(), u'Я'), 0);
  EXPECT_EQ(fillersOf(letters, u"НАН").size(), 11u);
  EXPECT_EQ(game.coins(), rules::kStartingCoins + rules::kLevelBonus);
  expectSavedDeal(run);

  // The appear animation starts over for every button, 0.08 s apart.
  for (int k = 1; k <= 14; ++k) {
    EXPECT_FALSE(run.letterButton(k).animator->getBool("startAnim")) << "btn" << k;
  }
  run.advance(13 * 0.08 + 0.02);
  for (int k = 1; k <= 14; ++k) {
    EXPECT_TRUE(run.letterButton(k).animator->getBool("startAnim")) << "btn" << k;
  }
}
