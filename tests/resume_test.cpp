// Resume: a start-up on a save file brings back exactly what the record holds, with no new
// deal, no save and no preference write; a record whose letters cannot spell its level's
// answer is set up afresh instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "play_helpers.h"

namespace {

using namespace play;

// Level 5 (АЛТЫН) with its letters spread over the board among fillers.
const std::vector<std::string> kAltynBoard = {"Ф", "Н", "А", "Ш", "Т", "Ф", "Л",
                                              "Ш", "Ы", "Ф", "Ш", "А", "Ф", "Ш"};

GameRun::Options withoutCoins(const Data& record) {
  GameRun::Options options;
  options.save = record;
  options.prefs = std::map<std::string, int>{};
  return options;
}

TEST(Resume, ARecordWithHomeTagsComesBackAsSavedAndNothingIsWritten) {
  const Data record = boardRecord(4, kAltynBoard);
  GameRun::Options options = withSave(record, {{"coins", 135}});
  GameRun run(options);

  EXPECT_EQ(levelLabel(run), "5");
  EXPECT_EQ(coinLabel(run), "135");
  EXPECT_EQ(clues(run), cluesOf(4));
  EXPECT_EQ(run.game().board().answer, u"АЛТЫН");
  EXPECT_EQ(row(run), "_____");
  EXPECT_EQ(run.letters(), kAltynBoard);
  for (int k = 1; k <= 14; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(stateOf(run.letterButton(k)),
              (WidgetState{kAltynBoard[static_cast<std::size_t>(k - 1)], "b" + std::to_string(k),
                           "", kAvailable, true}));
  }
  for (int j = 1; j <= 5; ++j) {
    SCOPED_TRACE(j);
    EXPECT_EQ(run.slot(j).tag, "t" + std::to_string(j));
    EXPECT_EQ(run.slot(j).name, std::to_string(j - 1));
    EXPECT_TRUE(interactable(run.slot(j)));
  }
  EXPECT_TRUE(run.files().writes.empty());
  EXPECT_EQ(run.saveBytes(), record_codec::encode(record));
  EXPECT_FALSE(shown(run, "winCanvas"));

  // The level plays on from here.
  ASSERT_TRUE(solve(run));
  EXPECT_TRUE(shown(run, "winCanvas"));
}

TEST(Resume, LeavesAnAbsentCoinKeyAbsent) {
  // No "coins" stored: the game counts 50 but leaves the key absent until it changes it.
  const Data record = boardRecord(4, kAltynBoard);
  GameRun run(withoutCoins(record));
  EXPECT_EQ(run.game().coins(), 50);
  EXPECT_EQ(coinLabel(run), "50");
  EXPECT_EQ(prefCoins(run), -1);
  EXPECT_EQ(run.letters(), kAltynBoard);
  EXPECT_TRUE(run.files().writes.empty());
}

TEST(Resume, SavedRevealsComeBackInTheirSlots) {
  struct Case {
    const char* name;
    int levelIndex;
    std::vector<std::string> letters;
    std::map<int, std::string> tags;  // button number -> saved tag
    std::string row;                  // the slots after the restart
    std::vector<int> consumed;        // buttons used up by the saved hints
  };
  const Case cases[] = {
      {"t7 holds t2",
       2,
       {"Ф", "К", "Г", "З", "А", "Ш", "А", "Ф", "Ш", "Ф", "Ш", "Ф", "Ш", "Ф"},
       {{7, "t2"}},
       "_А___",
       {7}},
      // The slot shows the answer's letter for its position, whatever the button held.
      {"two reveals of a repeated letter",
       1,
       {"Н", "Ф", "А", "Ш", "Н", "Ф", "Ш", "Ф", "Ш", "Ф", "Ш", "Ф", "Ш", "Ф"},
       {{1, "t3"}, {5, "t1"}},
       "Н_Н",
       {1, 5}},
      // A slot tag past the last slot matches nothing: the button is left as saved.
      {"a tag past the last slot",
       0,
       {"К", "Ү", "Н", "Ф", "Ш", "Ф", "Ш", "Ф", "Ш", "Ф", "Ш", "Ф", "Ш", "Ф"},
       {{2, "t9"}},
       "___",
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Data record = boardRecord(c.levelIndex, c.letters, c.tags);
    GameRun run(withSave(record));

    EXPECT_EQ(row(run), c.row);
    for (int j = 1; j <= static_cast<int>(run.game().board().slots.size()); ++j) {
      SCOPED_TRACE("slot " + std::to_string(j));
      const bool revealed = game_fixture::textOf(run.slot(j)) != "";
      EXPECT_EQ(interactable(run.slot(j)), !revealed);
      EXPECT_EQ(spriteOf(run.slot(j)), kPlainSlot);  // the template's
      EXPECT_EQ(labelTag(run.slot(j)), "slotLabel");
    }
    for (int k = 1; k <= 14; ++k) {
      SCOPED_TRACE("btn" + std::to_string(k));
      const auto tag = c.tags.count(k) ? c.tags.at(k) : "b" + std::to_string(k);
      const bool consumed = std::count(c.consumed.begin(), c.consumed.end(), k) > 0;
      const WidgetState expected =
          consumed
              ? WidgetState{"", tag, "", kUsedUp, false}
              : WidgetState{c.letters[static_cast<std::size_t>(k - 1)], tag, "", kAvailable, true};
      EXPECT_EQ(stateOf(run.letterButton(k)), expected);
    }
    EXPECT_TRUE(run.files().writes.empty());
    EXPECT_EQ(run.saveBytes(), record_codec::encode(record));
    EXPECT_FALSE(shown(run, "winCanvas"));
  }
}

TEST(Resume, ARecordWhoseLettersCannotSpellTheAnswerIsSetUpAfresh) {
  struct Case {
    const char* name;
    Data record;
  };
  // The progress reset: level 1 saved over the deal of level 5 on screen, with a hint's tag.
  Data reset = boardRecord(4, kAltynBoard, {{3, "t1"}});
  reset.level = 1;
  reset.levelIndex = 0;
  reset.imagePosition = 0;
  // The app ended between the two saves of a level setup: level 4 with level 3's deal.
  Data cut = answerFirstRecord(2);
  cut.level = 4;
  cut.levelIndex = 3;
  cut.imagePosition = 12;
  // One letter of the answer short (КАГАЗ needs two А).
  Data short1 =
      boardRecord(2, {"К", "А", "Г", "Ф", "З", "Ф", "Ф", "Ф", "Ф", "Ф", "Ф", "Ф", "Ф", "Ф"});
  const Case cases[] = {
      {"progress reset", reset}, {"cut between the two saves", cut}, {"a letter short", short1}};

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameRun run(withSave(c.record, {{"coins", 65}}));
    Game& game = run.game();
    EXPECT_EQ(game.progress().levelIndex, c.record.levelIndex);
    EXPECT_EQ(levelLabel(run), std::to_string(c.record.level));
    EXPECT_EQ(clues(run), cluesOf(c.record.levelIndex));
    EXPECT_EQ(row(run), std::string(game.board().answer.size(), '_'));
    const auto slots = slotsOnScreen(run);
    EXPECT_TRUE(std::none_of(slots.begin(), slots.end(),
                             [](SceneObject* slot) { return !interactable(*slot); }));

    // A new deal that holds the answer, saved with home tags, and the coins written.
    std::vector<std::string> board = run.letters();
    for (const std::string& letter : lettersOf(game.board().answer)) {
      auto it = std::find(board.begin(), board.end(), letter);
      ASSERT_NE(it, board.end()) << "the deal lacks " << letter;
      board.erase(it);
    }
    const auto saved = run.loadSave();
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved, game.record());
    for (int k = 1; k <= 14; ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(saved->b[k - 1], run.letterOn(k));
      EXPECT_EQ(saved->t[k - 1], "b" + std::to_string(k));
      EXPECT_EQ(stateOf(run.letterButton(k)).tag, "b" + std::to_string(k));
    }
    EXPECT_EQ(prefCoins(run), 65);
    EXPECT_FALSE(run.fileExists("player.data.bad"));

    ASSERT_TRUE(solve(run));
    EXPECT_TRUE(shown(run, "winCanvas"));
  }
}

TEST(Resume, ANullTagIsWrittenBackAsANullRecord) {
  // Button 1 (a filler) carries no tag in the file. A coin hint writes the board again: the
  // file keeps its null record, and only the hinted button's tag changes.
  Data record = boardRecord(4, kAltynBoard);
  record.t[0] = std::nullopt;
  GameRun run(withSave(record, {{"coins", 100}}));
  ASSERT_TRUE(run.tap("helpButton"));
  run.advance(1);
  ASSERT_TRUE(run.tap("helpYesButton"));
  const std::optional<Data> saved = run.loadSave();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->t[0], std::nullopt);
  Data expected = record;
  for (std::size_t k = 1; k < 14; ++k) expected.t[k] = saved->t[k];
  int retagged = 0;
  for (std::size_t k = 1; k < 14; ++k) retagged += expected.t[k] != record.t[k];
  EXPECT_EQ(retagged, 1) << "the hint tags the button it used with its slot's tag";
  EXPECT_EQ(run.saveBytes(), record_codec::encode(expected));
}

}  // namespace
