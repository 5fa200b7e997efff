// Start-up of the game screen: progress, preferences, the rating prompt, the letter buttons'
// taps and appear animations, the advertising requests, and save files that cannot be used.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "app/levels/words.h"
#include "build_settings.h"
#include "game_fixture.h"
#include "play_helpers.h"

namespace {

using game_fixture::Bytes;
using game_fixture::GameRun;
using game_fixture::levelRecord;
using game_fixture::SceneObject;

// The letters of level 1 (КҮН) on btn1..btn3, fillers on the rest.
const std::vector<std::string> kLevel1Board = {"К", "Ү", "Н", "А", "Б", "В", "Г",
                                               "Д", "Е", "Ж", "З", "И", "Й", "Л"};

bool shown(SceneObject* panel) { return panel->activeInHierarchy(); }

void expectFirstRunProgress(Game& game) {
  EXPECT_EQ(game.progress().level(), 1);
  EXPECT_EQ(game.progress().levelIndex, 0);
  EXPECT_EQ(game.progress().imagePosition(), 0);
  EXPECT_TRUE(game.progress().instaFirstTime);
}

void expectEveryButtonHoldsOneLetter(GameRun& run) {
  for (int k = 1; k <= 14; ++k) {
    SCOPED_TRACE("btn" + std::to_string(k));
    EXPECT_EQ(platform::fromUtf8(run.letterOn(k)).value_or(u"").size(), 1u);
  }
}

}  // namespace

// ---- A first run and the preferences ---------------------------------------------------------

TEST(Startup, FirstRunStartsLevelOneWithDefaults) {
  GameRun run;
  Game& game = run.game();

  expectFirstRunProgress(game);
  EXPECT_EQ(game.coins(), 50);
  EXPECT_EQ(run.prefs().getInt("ratedDays", -1), 1);
  EXPECT_EQ(run.prefs().getInt("coins", -1), 50);
  EXPECT_FALSE(run.prefs().hasKey("isRated"));
  EXPECT_FALSE(shown(&run.widget("rateCanvas")));
  EXPECT_FALSE(run.headless().system().multiTouch);

  // The one read of the missing file, then the save path, which is where the file now is.
  EXPECT_EQ(run.log(), (std::vector<std::string>{"File not found", run.savePath()}));
  const auto bytes = run.saveBytes();
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes->size(), 530u);
  expectEveryButtonHoldsOneLetter(run);
}

TEST(Startup, CoinsComeFromThePreferenceStoreOrDefaultToTheStartingCoins) {
  struct Case {
    const char* name;
    std::optional<int> stored;
    int expected;
  };
  const Case cases[] = {
      {"absent", std::nullopt, rules::kStartingCoins},
      {"stored without a save file", 120, 120},
      {"stored as zero", 0, 0},
      {"stored negative", -7, -7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameRun::Options options;
    options.prefs = std::map<std::string, int>{};
    if (c.stored) (*options.prefs)["coins"] = *c.stored;
    GameRun run(options);

    expectFirstRunProgress(run.game());
    EXPECT_EQ(run.game().coins(), c.expected);
    EXPECT_EQ(game_fixture::textOf(run.widget("coinsText")), std::to_string(c.expected));
    // Level setup writes the count back.
    EXPECT_EQ(run.prefs().getInt("coins", -1), c.expected);
  }
}

TEST(Startup, RatingPromptComesWhenTheCounterReachesThree) {
  struct Case {
    const char* name;
    std::map<std::string, int> stored;
    bool shownAfter;
    int ratedDaysAfter;
  };
  const Case cases[] = {
      {"first start-up", {}, false, 1},
      {"second start-up", {{"ratedDays", 1}}, false, 2},
      {"third start-up", {{"ratedDays", 2}, {"isRated", 0}}, true, 3},
      {"third start-up, isRated absent", {{"ratedDays", 2}}, true, 3},
      {"fourth start-up", {{"ratedDays", 3}, {"isRated", 0}}, false, 4},
      {"third start-up after accepting", {{"ratedDays", 2}, {"isRated", 1}}, false, 3},
      {"long past three", {{"ratedDays", 40}}, false, 41},
      {"an edited file at the largest int stays there", {{"ratedDays", INT_MAX}}, false, INT_MAX},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameRun::Options options;
    options.prefs = c.stored;
    GameRun run(options);
    EXPECT_EQ(shown(&run.widget("rateCanvas")), c.shownAfter);
    EXPECT_EQ(run.prefs().getInt("ratedDays", -1), c.ratedDaysAfter);
  }
}

TEST(Startup, ThirdStartUpOfAFreshInstallShowsTheRatingPrompt) {
  GameRun run;
  EXPECT_FALSE(shown(&run.widget("rateCanvas")));
  run.relaunch();
  EXPECT_FALSE(shown(&run.widget("rateCanvas")));
  run.relaunch();
  EXPECT_TRUE(shown(&run.widget("rateCanvas")));
  EXPECT_EQ(run.prefs().getInt("ratedDays", -1), 3);
  run.relaunch();
  EXPECT_FALSE(shown(&run.widget("rateCanvas")));
}

TEST(Startup, ProgressComesFromAConsistentSave) {
  // Level 5 (АЛТЫН) with its letters on the board and the Instagram bonus taken.
  Data saved =
      levelRecord(4, {"А", "Л", "Т", "Ы", "Н", "Б", "В", "Г", "Д", "Е", "Ж", "З", "И", "Й"});
  saved.instaFirstTime = false;
  GameRun::Options options;
  options.save = saved;
  options.prefs = std::map<std::string, int>{{"coins", 75}};
  GameRun run(options);

  Game& game = run.game();
  EXPECT_EQ(game.progress().level(), 5);
  EXPECT_EQ(game.progress().levelIndex, 4);
  EXPECT_EQ(game.progress().imagePosition(), 16);
  EXPECT_FALSE(game.progress().instaFirstTime);
  EXPECT_EQ(game.coins(), 75);
  // Both reads found the file; the path is logged all the same.
  EXPECT_EQ(run.log(), std::vector<std::string>{run.savePath()});
}

// ---- The letter buttons ------------------------------------------------------------------------

TEST(Startup, EachLetterButtonsTapMovesThatSameButtonsLetter) {
  for (int k = 1; k <= 14; ++k) {
    SCOPED_TRACE("btn" + std::to_string(k));
    GameRun run;
    const std::string letter = run.letterOn(k);
    ASSERT_FALSE(letter.empty());

    ASSERT_TRUE(run.tapLetter(k));
    EXPECT_EQ(run.slotText(1), letter);
    // The slot's label remembers where the letter came from: this button's home tag.
    EXPECT_EQ(run.slot(1).findText()->text->tag, "b" + std::to_string(k));
    EXPECT_EQ(run.letterOn(k), "");
    EXPECT_FALSE(game_widgets::interactable(run.letterButton(k)));
    for (int other = 1; other <= 14; ++other) {
      if (other != k) {
        EXPECT_TRUE(game_widgets::interactable(run.letterButton(other))) << "btn" << other;
      }
    }
  }
}

TEST(Startup, LetterButtonsAppearOneAfterAnotherEveryEightyMilliseconds) {
  GameRun run;
  auto appeared = [&run](int i) { return run.letterButton(i + 1).animator->getBool("startAnim"); };

  // Never inside start-up itself, not even for the first button's zero delay.
  for (int i = 0; i < 14; ++i) EXPECT_FALSE(appeared(i)) << "btn" << i + 1;

  // Frame by frame: a button has appeared exactly when the clock has reached its delay.
  // Frames that fall on a delay (to within rounding) are not judged.
  while (run.now() < 1.3) {
    run.frame();
    for (int i = 0; i < 14; ++i) {
      const double delay = static_cast<double>(static_cast<float>(i) * 0.08f);
      if (std::abs(run.now() - delay) < 1e-4) continue;
      EXPECT_EQ(appeared(i), run.now() > delay) << "btn" << i + 1 << " at " << run.now();
    }
  }
}

// ---- Advertising -------------------------------------------------------------------------------

TEST(Startup, InitialisesAdsAndRequestsBannerInterstitialAndRewarded) {
  GameRun run;
  auto& ads = run.scriptedAds();

  EXPECT_EQ(run.ads().calls,
            (std::vector<std::string>{"initialize", "banner", "interstitial", "rewarded"}));
  EXPECT_EQ(ads.initializations, 1);

  ASSERT_EQ(ads.banners.size(), 1u);
  EXPECT_EQ(ads.banners[0]->unitId, settings::kBannerAdUnit);
  EXPECT_EQ(ads.banners[0]->size, (platform::AdSize{320, 50}));
  EXPECT_EQ(ads.banners[0]->position, platform::AdPosition::Bottom);
  EXPECT_EQ(ads.banners[0]->loads, 1);

  ASSERT_EQ(ads.interstitials.size(), 1u);
  EXPECT_EQ(ads.interstitials[0]->unitId, settings::kInterstitialAdUnit);
  EXPECT_EQ(ads.interstitials[0]->loads, 1);

  ASSERT_EQ(ads.rewardeds.size(), 1u);
  EXPECT_EQ(ads.rewardeds[0]->unitId, settings::kRewardedAdUnit);
  EXPECT_EQ(ads.rewardeds[0]->loads, 1);

  // The initialisation's completion does nothing: no new request, nothing shown.
  ads.completeInitialization();
  EXPECT_EQ(run.ads().calls.size(), 4u);
  EXPECT_EQ(ads.interstitials[0]->shows + ads.rewardeds[0]->shows, 0);
}

// ---- Save files that cannot be used ------------------------------------------------------------

namespace {

Bytes pseudoRandomBytes(std::size_t count) {
  Bytes out;
  std::uint32_t x = 12345;
  for (std::size_t i = 0; i < count; ++i) {
    x = x * 1103515245u + 12345u;
    out.push_back(static_cast<std::uint8_t>(x >> 16));
  }
  return out;
}

Bytes truncated(std::size_t size) {
  Bytes bytes = record_codec::encode(levelRecord(0, kLevel1Board));
  bytes.resize(size);
  return bytes;
}

// A complete stream whose root object is the string "x", not a Data record.
Bytes stringRoot() {
  return {0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0,  // header, root id 1
          6, 1, 0, 0, 0, 1,    'x',                                       // string record, id 1
          11};                                                            // end
}

Bytes progress(int level, int imagePosition, int levelIndex) {
  Data data = levelRecord(0, kLevel1Board);
  data.level = level;
  data.imagePosition = imagePosition;
  data.levelIndex = levelIndex;
  return record_codec::encode(data);
}

}  // namespace

TEST(Startup, UnusableSaveIsMovedAsideAndTheGameStartsAsOnAFirstRun) {
  ASSERT_EQ(record_codec::encode(levelRecord(0, kLevel1Board)).size(), 530u);
  struct Case {
    const char* name;
    Bytes bytes;
  };
  const Case cases[] = {
      {"random bytes", pseudoRandomBytes(300)},
      {"empty file", {}},
      {"cut one byte short", truncated(529)},
      {"cut inside the member values", truncated(300)},
      {"root is a string", stringRoot()},
      {"negative level index", progress(-2, -12, -3)},
      {"level index far past the catalogue", progress(201, 800, 200)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameRun::Options options;
    options.saveBytes = c.bytes;
    options.prefs = std::map<std::string, int>{{"coins", 90}};
    GameRun run(options);

    // The bad file is kept, byte for byte, for whoever wants to look at it.
    EXPECT_EQ(game_fixture::readFile(run.savePath() + ".bad"), c.bytes);
    expectFirstRunProgress(run.game());
    EXPECT_EQ(run.game().coins(), 90);
    ASSERT_EQ(run.widget("newTextPanel").children().size(), 3u);
    expectEveryButtonHoldsOneLetter(run);

    const auto saved = run.loadSave();
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved, run.game().record());
    EXPECT_EQ(run.saveBytes()->size(), 530u);
    EXPECT_EQ(run.log().back(), run.savePath());
  }
}

// The game never writes such a record, but the player's place is in it: the catalogue row
// wins, the level number and the first clue follow from it, and the board is resumed.
TEST(Startup, ProgressOutOfStepKeepsTheLevelIndexAndDerivesTheRest) {
  const std::vector<std::string> level6 = {"Ч", "А", "Ч", "Б", "В", "Г", "Д",
                                           "Е", "Ж", "З", "И", "Й", "К", "Л"};
  struct Case {
    const char* name;
    int level, imagePosition;
  };
  const Case cases[] = {
      {"image position out of step", 6, 21},
      {"level number out of step", 9, 20},
      {"both out of step", -4, 1000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Data saved = levelRecord(5, level6);
    saved.level = c.level;
    saved.imagePosition = c.imagePosition;
    GameRun::Options options;
    options.save = saved;
    GameRun run(options);

    Game& game = run.game();
    EXPECT_EQ(game.progress().levelIndex, 5);
    EXPECT_EQ(game.progress().level(), 6);
    EXPECT_EQ(game.progress().imagePosition(), 20);
    EXPECT_FALSE(run.fileExists("player.data.bad"));
    EXPECT_EQ(run.letters(), level6) << "the saved board is resumed";
    EXPECT_EQ(run.files().writes.size(), 0u) << "resume writes nothing";
    // The next save is in step again.
    ASSERT_TRUE(run.tap("helpButton"));
    ASSERT_TRUE(run.tap("helpYesButton"));
    const auto record = run.loadSave();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->level, 6);
    EXPECT_EQ(record->imagePosition, 20);
    EXPECT_EQ(record->levelIndex, 5);
  }
}

// Each unusable file is kept under a name of its own: an earlier copy is never replaced, and
// the player is told that a copy was kept.
TEST(Startup, AnUnusableSaveIsKeptBesideTheEarlierCopies) {
  game_fixture::TempDir dir;
  const Bytes garbage = pseudoRandomBytes(64);
  game_fixture::writeFile(game_fixture::savePathIn(dir.path()), garbage);
  game_fixture::writeFile(dir.file("player.data.bad"), {1, 2, 3});
  std::filesystem::create_directories(dir.file("player.data.bad2/keep"));

  GameRun::Options options;
  options.dataDir = dir.path();
  GameRun run(options);

  EXPECT_EQ(game_fixture::readFile(dir.file("player.data.bad")), (Bytes{1, 2, 3}));
  EXPECT_TRUE(std::filesystem::exists(dir.file("player.data.bad2/keep")));
  EXPECT_EQ(game_fixture::readFile(dir.file("player.data.bad3")), garbage);
  EXPECT_TRUE(run.headless().notices().shows(platform::StorageNotice::CopyKept));
  expectFirstRunProgress(run.game());
  const auto saved = run.loadSave();
  ASSERT_TRUE(saved);
  EXPECT_EQ(*saved, run.game().record());
}

TEST(Startup, UnusableSaveThatCannotBeMovedAsideStillStartsAsOnAFirstRun) {
  game_fixture::TempDir dir;
  game_fixture::writeFile(game_fixture::savePathIn(dir.path()), pseudoRandomBytes(64));
  for (int n = 1; n <= platform::Files::kCopiesKept; ++n) {
    std::filesystem::create_directory(dir.file("player.data.bad" + (n == 1 ? "" : std::to_string(n))));
  }

  GameRun::Options options;
  options.dataDir = dir.path();
  GameRun run(options);

  ASSERT_EQ(run.files().moves.size(), static_cast<std::size_t>(platform::Files::kCopiesKept));
  EXPECT_FALSE(run.files().moves.back().ok);
  expectFirstRunProgress(run.game());
  EXPECT_EQ(run.game().coins(), 50);
  ASSERT_EQ(run.widget("newTextPanel").children().size(), 3u);
  expectEveryButtonHoldsOneLetter(run);
}

// A save that is there but fails to read is not damage: it is left as it is and never written
// over while this game runs, the player is told, and the game plays from level 1 without
// saving. A later start that reads it plays on from it.
TEST(Startup, ASaveThatFailsToReadIsLeftAsItIsAndPlayedWithoutSaving) {
  game_fixture::TempDir dir;
  const std::string save = game_fixture::savePathIn(dir.path());
  // /proc/self/mem is a regular file to fstat, whose first page fails to read (EIO).
  std::filesystem::create_symlink("/proc/self/mem", save);
  GameRun::Options options;
  options.dataDir = dir.path();
  options.prefs = std::map<std::string, int>{{"coins", 300}};
  GameRun run(options);

  EXPECT_TRUE(run.headless().notices().shows(platform::StorageNotice::Unreadable));
  EXPECT_EQ(run.log()[0], "Could not read " + save);
  expectFirstRunProgress(run.game());
  EXPECT_EQ(run.game().coins(), 300);
  ASSERT_TRUE(play::solveAndAdvance(run));
  EXPECT_TRUE(std::filesystem::is_symlink(save)) << "the unread save was written over";
  EXPECT_FALSE(run.fileExists("player.data.bad"));
  for (const auto& write : run.files().writes) {
    if (write.path == save) {
      EXPECT_FALSE(write.ok);
    }
  }

  std::filesystem::remove(save);
  game_fixture::writeSave(dir.path(), game_fixture::levelRecord(6, {}));
  run.relaunch();
  EXPECT_EQ(run.game().progress().level(), 7);
}

TEST(Startup, SaveFromAfterTheLastLevelShowsTheFinishPanelAndTakesNoLetterTaps) {
  const Data finished = levelRecord(107, {});
  ASSERT_EQ(finished.level, 108);
  ASSERT_EQ(finished.imagePosition, 428);
  GameRun::Options options;
  options.save = finished;
  GameRun run(options);
  Game& game = run.game();

  EXPECT_EQ(game.progress().level(), 108);
  EXPECT_EQ(game.progress().levelIndex, 107);
  EXPECT_TRUE(shown(&run.widget("finishCanvas")));
  EXPECT_TRUE(game.board().slots.empty());
  EXPECT_TRUE(run.widget("newTextPanel").children().empty());
  EXPECT_FALSE(run.fileExists("player.data.bad"));
  EXPECT_EQ(run.saveBytes(), record_codec::encode(finished));

  // The finish panel is modal: nothing beneath it takes a tap.
  for (int k = 1; k <= 14; ++k) EXPECT_FALSE(run.tapLetter(k)) << "btn" << k;
  EXPECT_FALSE(run.tap("helpButton"));
  EXPECT_EQ(run.saveBytes(), record_codec::encode(finished));
}
