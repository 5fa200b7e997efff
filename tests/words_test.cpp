// Checks the level catalogue against the properties the rest of the game relies on.
#include "app/levels/words.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Pins down the table of answers and clues, by rules that each row must meet and by exact lists
// and counts for the whole table. Levels count from 1, and `answer` and `clues` turn a level into
// table positions, four clues to a level. Lengths and letters are checked on the UTF-16 text,
// where one letter is one unit, while text that may be printed goes through `utf8`. An edit that
// changes a length count, a repeated answer or a clue with a space needs the expected values here
// changed with it.
constexpr int kLevels = 107;

// Checked at compile time, so that loops up to kLevels stay inside both arrays: level 107 ends at
// clue index 4 * 106 + 3 = 427, the last of 428.
static_assert(std::tuple_size_v<decltype(Words::answers)> == kLevels);
static_assert(std::tuple_size_v<decltype(Words::variants)> == 4 * kLevels);

// UTF-8 for readable failure messages; gtest prints UTF-16 as lists of code points.
std::string utf8(std::u16string_view text) {
  // Each unit is encoded by itself. Ө, U+04E8, takes the two-byte branch: 0xC0 | 0x13 gives 0xD3
  // and 0x80 | 0x28 gives 0xA8. Surrogate pairs are not joined, so text beyond U+FFFF would not
  // come out as valid UTF-8.
  std::string out;
  for (char16_t ch : text) {
    const unsigned c = ch;
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Needs a level from 1 to kLevels: for 0 the cast would turn -1 into a huge index.
std::u16string_view answer(int level) {
  return Words::answers[static_cast<std::size_t>(level - 1)];
}

// Keeps the table's order, so comparing two rows compares the order of their clues too. Level 2
// gives entries 4 to 7.
std::vector<std::string> clues(int level) {
  std::vector<std::string> row;
  for (std::size_t c = 0; c < 4; ++c) {
    row.push_back(utf8(Words::variants[4 * static_cast<std::size_t>(level - 1) + c]));
  }
  return row;
}

// An upper-case letter of the Kyrgyz Cyrillic alphabet: Ё, А..Я, Ң, Ү, Ө. All of them lie
// between U+0401 and U+04E8, and each is a single UTF-16 unit.
bool isCapital(char16_t ch) {
  // Ё needs its own test because U+0401 lies before А, U+0410, outside the А..Я range.
  return ch == u'Ё' || (ch >= u'А' && ch <= u'Я') || ch == u'Ң' || ch == u'Ү' || ch == u'Ө';
}

TEST(WordsTest, AnswersAreThreeToNineCapitalLetters) {
  for (int level = 1; level <= kLevels; ++level) {
    // Puts the level into any failure message below; with EXPECT rather than ASSERT, one run
    // reports all the bad rows.
    SCOPED_TRACE(level);
    const std::u16string_view a = answer(level);
    EXPECT_GE(a.size(), 3u) << utf8(a);
    EXPECT_LE(a.size(), 9u) << utf8(a);
    EXPECT_TRUE(std::all_of(a.begin(), a.end(), isCapital)) << utf8(a);
  }
}

TEST(WordsTest, CluesAreTwoToTwelveCapitalsWithOnlySpaceOrHyphenBesides) {
  for (int level = 1; level <= kLevels; ++level) {
    SCOPED_TRACE(level);
    for (std::size_t c = 0; c < 4; ++c) {
      const std::u16string_view clue = Words::variants[4 * static_cast<std::size_t>(level - 1) + c];
      EXPECT_GE(clue.size(), 2u) << "clue " << c + 1 << ": " << utf8(clue);
      EXPECT_LE(clue.size(), 12u) << "clue " << c + 1 << ": " << utf8(clue);
      EXPECT_TRUE(
          std::all_of(clue.begin(), clue.end(),
                      [](char16_t ch) { return isCapital(ch) || ch == u' ' || ch == u'-'; }))
          << "clue " << c + 1 << ": " << utf8(clue);
    }
  }
}

TEST(WordsTest, NoAnswerIsAmongItsOwnClues) {
  for (int level = 1; level <= kLevels; ++level) {
    SCOPED_TRACE(level);
    const std::vector<std::string> row = clues(level);
    // Compares whole strings, so a clue that merely contains the answer as a part of it still
    // passes.
    EXPECT_EQ(std::count(row.begin(), row.end(), utf8(answer(level))), 0) << utf8(answer(level));
  }
}

TEST(WordsTest, AnswerLengthsHaveTheExpectedSpread) {
  std::map<std::size_t, int> perLength;
  std::vector<std::string> longest;
  for (std::u16string_view a : Words::answers) {
    ++perLength[a.size()];
    if (a.size() == 9) longest.push_back(utf8(a));
  }
  const std::map<std::size_t, int> expected{{3, 13}, {4, 12}, {5, 43}, {6, 24},
                                            {7, 9},  {8, 4},  {9, 2}};
  // Whole maps are compared, so an answer of a length not listed fails as well. The counts add up
  // to 107, one for each level.
  EXPECT_EQ(perLength, expected);
  EXPECT_EQ(longest, (std::vector<std::string>{"МИКРОСКОП", "ЖАРАТЫЛЫШ"}));
}

TEST(WordsTest, OnlyTheKnownCluesContainASpaceOrAHyphen) {
  using Found = std::vector<std::pair<int, std::string>>;
  Found withSpace;
  Found withHyphen;
  for (int level = 1; level <= kLevels; ++level) {
    for (const std::string& clue : clues(level)) {
      // A search by byte is enough in UTF-8: the bytes of a multi-byte letter are all 0x80 or
      // above and cannot match a space or a hyphen.
      if (clue.find(' ') != std::string::npos) withSpace.emplace_back(level, clue);
      if (clue.find('-') != std::string::npos) withHyphen.emplace_back(level, clue);
    }
  }
  // Entries come in level order, then clue order. A clue counts once however many spaces it has,
  // and level 9 is in both lists.
  EXPECT_EQ(withSpace, (Found{{4, "ТАҢ КАЛУУ"},
                              {9, "КОЛ ЧАТЫР"},
                              {25, "ЭС АЛУУ"},
                              {52, "КИЙИМ ИЛГИЧ"},
                              {64, "ЭС АЛУУ"},
                              {80, "АК АЮУ"},
                              {102, "ТЫЙЫН ЧЫЧКАН"}}));
  EXPECT_EQ(withHyphen, (Found{{9, "АСАН-ҮСӨН"},
                               {16, "КЕМПИР-ЧАЛ"},
                               {24, "ТАМАК-АШ"},
                               {100, "ДЕН-СООЛУК"},
                               {100, "АТА-ЭНЕ"},
                               {106, "ЖЕР-ЖЕМИШ"}}));
}

TEST(WordsTest, OnlyTwoAnswersRepeatAndEachRepeatHasItsOwnClues) {
  std::map<std::string, std::vector<int>> levelsOf;
  // Levels are visited in ascending order, so each list is sorted, as in {36, 107}.
  for (int level = 1; level <= kLevels; ++level) levelsOf[utf8(answer(level))].push_back(level);
  std::map<std::string, std::vector<int>> repeated;
  for (const auto& [word, levels] : levelsOf) {
    if (levels.size() > 1) repeated.emplace(word, levels);
  }
  EXPECT_EQ(repeated,
            (std::map<std::string, std::vector<int>>{{"ДЕҢИЗ", {36, 107}}, {"БАЛ", {45, 98}}}));
  // The rows must differ but may share clues: both levels of ДЕҢИЗ have ТУЗ and КАЙЫК.
  EXPECT_NE(clues(36), clues(107));
  EXPECT_NE(clues(45), clues(98));
}

TEST(WordsTest, AnswersUseExactlyTheKnownLetters) {
  std::set<char16_t> used;
  int withExtraLetter = 0;
  for (std::u16string_view a : Words::answers) {
    used.insert(a.begin(), a.end());
    if (a.find_first_of(u"ЫҢҮӨ") != std::u16string_view::npos) ++withExtraLetter;
  }
  const std::u16string_view letters = u"АБГДЕЖЗИЙКЛМНОПРСТУФХЧШЫЭЮЯҢҮӨ";
  // The set iterates by code unit, so `letters` must be written in that order: Ң, Ү and Ө come
  // after Я, not at their places in the alphabet.
  EXPECT_EQ(utf8(std::u16string(used.begin(), used.end())), utf8(letters));
  // Counts answers, not letters: one with both Ү and Ң adds one. Ы counts here too.
  EXPECT_EQ(withExtraLetter, 36);
}

// The first and last levels, and both levels of each repeated answer.
TEST(WordsTest, KnownRowsAreInPlace) {
  struct Row {
    int level;
    std::string answer;
    std::vector<std::string> clues;
  };
  const Row rows[] = {
      {1, "КҮН", {"ШООЛА", "ЖЫЛДЫЗ", "АСМАН", "САРЫ"}},
      {36, "ДЕҢИЗ", {"ТУЗ", "СУУ", "ТЕРЕҢ", "КАЙЫК"}},
      {45, "БАЛ", {"ААРЫ", "АЮУ", "ШИРИН", "ДАРЫ"}},
      {98, "БАЛ", {"ШИРИН", "ААРЫ", "ЖАЙЛОО", "ЖАШЫК"}},
      {107, "ДЕҢИЗ", {"ТУЗ", "КАЙЫК", "ТОЛКУН", "АРАЛ"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.level);
    EXPECT_EQ(utf8(answer(row.level)), row.answer);
    EXPECT_EQ(clues(row.level), row.clues);
  }
}

}  // namespace
