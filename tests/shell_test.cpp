// Shell controls around the puzzle: the sound switch and its per-frame hook, the closing
// animation of the dialog panels, the rating prompt, the Instagram bonus, the back control and
// the progress reset.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <vector>

#include "build_settings.h"
#include "play_helpers.h"

namespace {

using game_fixture::GameRun;
using play::clicks;
using play::savesWritten;
using play::shown;

struct Volumes {
  float button, game;
  bool operator==(const Volumes&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Volumes& v) {
  return out << "{button " << v.button << ", game " << v.game << "}";
}
Volumes volumes(GameRun& run) {
  return {run.widget("buttonAudio").audio->volume, run.widget("Game").audio->volume};
}

std::string soundSprite(GameRun& run) { return play::spriteOf(run.widget("soundEnableButton")); }

// Leaves the game scene by the back control and enters it again from the title scene.
void leaveAndReenter(GameRun& run) {
  ASSERT_TRUE(run.tap("arrowBack"));
  run.frame();
  ASSERT_EQ(run.headless().scene().buildIndex(), scenes::kTitle);
  ASSERT_TRUE(run.tap("play"));
  run.frame();
  ASSERT_EQ(run.headless().scene().buildIndex(), scenes::kGame);
}

// Switches the sound off through the pause panel and waits until the panel has closed.
void switchSoundOff(GameRun& run) {
  ASSERT_TRUE(run.tap("openPauseCanvas"));
  ASSERT_TRUE(run.tap("soundEnableButton"));
  ASSERT_TRUE(run.tap("closePauseCanvas"));
  run.advance(0.6);
}

}  // namespace

// ---- Sound -----------------------------------------------------------------------------------

TEST(Shell, SoundButtonFlipsTheSwitchAndTheVolumesFollowAtTheNextFrame) {
  GameRun run;
  ASSERT_TRUE(run.tap("openPauseCanvas"));
  const int clicksBefore = clicks(run);
  const int savesBefore = savesWritten(run);

  ASSERT_TRUE(run.tap("soundEnableButton"));
  EXPECT_FALSE(run.game().modes().soundEnabled);
  EXPECT_EQ(soundSprite(run), "Sprites/volumenot");
  // The handler itself leaves the audio alone: only the per-frame hook applies the switch.
  EXPECT_EQ(volumes(run), (Volumes{1.0f, 1.0f}));
  run.frame();
  EXPECT_EQ(volumes(run), (Volumes{0.0f, 0.0f}));
  run.advance(1.0);
  EXPECT_EQ(volumes(run), (Volumes{0.0f, 0.0f}));

  ASSERT_TRUE(run.tap("soundEnableButton"));
  EXPECT_TRUE(run.game().modes().soundEnabled);
  EXPECT_EQ(soundSprite(run), "Sprites/volumeyes");
  EXPECT_EQ(volumes(run), (Volumes{0.0f, 0.0f}));
  run.frame();
  EXPECT_EQ(volumes(run), (Volumes{1.0f, 1.0f}));

  EXPECT_EQ(clicks(run), clicksBefore);
  EXPECT_EQ(savesWritten(run), savesBefore);
}

TEST(Shell, AVolumeSetBetweenFramesIsOverruledAtTheNextFrame) {
  GameRun run;
  ASSERT_TRUE(run.tap("openPauseCanvas"));
  ASSERT_TRUE(run.tap("soundEnableButton"));
  run.frame();
  run.widget("Game").audio->volume = 1.0f;
  run.widget("buttonAudio").audio->volume = 0.5f;
  run.frame();
  EXPECT_EQ(volumes(run), (Volumes{0.0f, 0.0f}));
}

// A letter tap sets the game source's volume itself, and the win sounds play in the same
// call, before the next frame's hook: with the sound off they must play silent.
TEST(Shell, WithTheSoundOffTheWinSoundsPlaySilent) {
  GameRun run;
  switchSoundOff(run);
  const std::size_t before = run.headless().audio().played.size();
  ASSERT_TRUE(play::solve(run));
  const auto& played = run.headless().audio().played;
  ASSERT_GT(played.size(), before);
  for (std::size_t i = before; i < played.size(); ++i) {
    SCOPED_TRACE(played[i].clip);
    EXPECT_EQ(played[i].volume, 0.0f);
  }
}

TEST(Shell, SoundIsOnAgainInANewGameScreen) {
  GameRun run;
  switchSoundOff(run);
  ASSERT_EQ(volumes(run), (Volumes{0.0f, 0.0f}));

  leaveAndReenter(run);
  EXPECT_TRUE(run.game().modes().soundEnabled);
  EXPECT_EQ(soundSprite(run), "Sprites/volumeyes");
  run.frame();
  EXPECT_EQ(volumes(run), (Volumes{1.0f, 1.0f}));
}

// ---- The closing animation -------------------------------------------------------------------

TEST(Shell, ClosingAnimationHidesThePanelOnceTheCloseDelayAfterTheFirstClose) {
  for (const bool closedTwice : {false, true}) {
    SCOPED_TRACE(closedTwice ? "closed twice within the delay" : "one close");
    GameRun run;
    ASSERT_TRUE(run.tap("openPauseCanvas"));
    EXPECT_TRUE(shown(run, "pauseCanvas"));

    ASSERT_TRUE(run.tap("closePauseCanvas"));
    play::Since since(run);
    EXPECT_TRUE(run.widget("pauseCanvas").animator->getBool("exit"));
    if (closedTwice) {
      since.at(0.3);
      // The closing panel takes no taps, so the handler is called as its binding would.
      run.game().closePauseCanvas();
    }
    since.justBefore(rules::kCloseDelay);
    EXPECT_TRUE(shown(run, "pauseCanvas"));
    since.at(rules::kCloseDelay);
    EXPECT_FALSE(shown(run, "pauseCanvas"));
    since.at(1.5);
    EXPECT_FALSE(shown(run, "pauseCanvas"));
    EXPECT_EQ(clicks(run), 0);
  }
}

// A panel playing its closing animation takes no taps and swallows none: what lies beneath
// is reached at once, so its opener opens it again. A panel opened again stays open: the
// earlier close's pending hide is dropped, and it takes taps as before.
TEST(Shell, AClosingPanelLetsTapsThroughAndAReopenedOneStaysOpen) {
  struct Case {
    const char* panel;
    const char* opener;
    const char* closer;
    const char* inside;  // another control of the panel
  };
  const Case cases[] = {
      {"pauseCanvas", "openPauseCanvas", "closePauseCanvas", "soundEnableButton"},
      {"helpCanvas", "helpButton", "helpNoButton", "helpYesButton"},
      {"rewardedCanvas", "rewardedVideoButton", "RewardedNoButton", "RewardedYYerButton"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.panel);
    GameRun run;
    run.advance(2);
    ASSERT_TRUE(run.tap(c.opener));
    ASSERT_TRUE(run.tap(c.closer));
    play::Since since(run);
    since.at(0.1);
    EXPECT_TRUE(shown(run, c.panel)) << "still playing its closing animation";
    EXPECT_FALSE(run.tap(c.inside));
    EXPECT_FALSE(run.tap(c.closer));
    EXPECT_TRUE(run.tapLetter(1)) << "the board beneath takes taps again";
    ASSERT_TRUE(run.tap(c.opener));
    EXPECT_FALSE(run.widget(c.panel).animator->getBool("exit"));
    since.at(2.0);
    EXPECT_TRUE(shown(run, c.panel)) << "the first close's hide was dropped";
    EXPECT_TRUE(run.tap(c.closer)) << "its controls take taps again";
    since.at(2.6);
    EXPECT_FALSE(shown(run, c.panel));
  }
}

TEST(Shell, BackControlEndsAPendingHideWithTheScene) {
  GameRun run;
  ASSERT_TRUE(run.tap("openPauseCanvas"));
  ASSERT_TRUE(run.tap("closePauseCanvas"));
  run.advance(0.2);
  // The closing panel covers the back control, so the handler is called as its binding would.
  run.game().arrowBack();
  EXPECT_EQ(clicks(run), 1);
  const auto savesBefore = savesWritten(run);
  run.frame();
  ASSERT_EQ(run.headless().scene().buildIndex(), scenes::kTitle);
  // The old scene's steps died with it: nothing is left to run (and touch freed widgets).
  EXPECT_TRUE(run.headless().scene().scheduler().idle());
  run.advance(1.0);
  EXPECT_EQ(savesWritten(run), savesBefore);
}

// ---- The rating prompt -----------------------------------------------------------------------

TEST(Shell, RatingPromptThroughNoAndYesAcrossStartUps) {
  GameRun run;
  auto ratedDays = [&run] { return run.prefs().getInt("ratedDays", -1); };
  auto isRated = [&run] { return run.prefs().getInt("isRated", -1); };
  run.relaunch();
  run.relaunch();
  ASSERT_TRUE(shown(run, "rateCanvas"));
  ASSERT_EQ(ratedDays(), 3);

  ASSERT_TRUE(run.tap("rateNo"));
  EXPECT_EQ(clicks(run), 1);
  EXPECT_EQ(isRated(), 0);
  EXPECT_EQ(ratedDays(), 0);
  EXPECT_TRUE(run.widget("rateCanvas").animator->getBool("exit"));
  EXPECT_TRUE(shown(run, "rateCanvas"));
  run.advance(0.6);
  EXPECT_FALSE(shown(run, "rateCanvas"));

  // The third start-up after the decline asks again.
  for (int startUp = 1; startUp <= 3; ++startUp) {
    SCOPED_TRACE("start-up " + std::to_string(startUp) + " after no");
    run.relaunch();
    EXPECT_EQ(ratedDays(), startUp);
    EXPECT_EQ(shown(run, "rateCanvas"), startUp == 3);
  }

  ASSERT_TRUE(run.tap("rateYes"));
  EXPECT_EQ(clicks(run), 1);
  EXPECT_EQ(run.headless().system().openedUrls, std::vector<std::string>{settings::kStoreUrl});
  EXPECT_FALSE(shown(run, "rateCanvas"));  // at once, no closing animation
  EXPECT_EQ(isRated(), 1);
  EXPECT_EQ(ratedDays(), 3);

  for (int startUp = 4; startUp <= 6; ++startUp) {
    SCOPED_TRACE("start-up " + std::to_string(startUp) + " after yes");
    run.relaunch();
    EXPECT_EQ(ratedDays(), startUp);
    EXPECT_FALSE(shown(run, "rateCanvas"));
  }
}

// The third start-up may fall on the finish screen: the prompt lies above the finish panel,
// reachable and answered there, and the finish panel takes taps again once it is gone.
TEST(Shell, TheRatingPromptOnTheFinishScreenLiesAboveItAndIsAnswered) {
  for (const char* answer : {"rateNo", "rateYes"}) {
    SCOPED_TRACE(answer);
    GameRun::Options options;
    options.save = game_fixture::levelRecord(static_cast<int>(Words::answers.size()), {});
    options.prefs = {{"ratedDays", 2}};
    GameRun run(options);
    run.advance(0.1);
    ASSERT_TRUE(shown(run, "finishCanvas"));
    ASSERT_TRUE(shown(run, "rateCanvas"));
    EXPECT_EQ(platform::topModal(run.headless().scene().root()), &run.widget("rateCanvas"));
    EXPECT_FALSE(run.tap("finishBack")) << "under the prompt";
    ASSERT_TRUE(run.tap(answer));
    run.advance(0.6);
    EXPECT_FALSE(shown(run, "rateCanvas"));
    EXPECT_EQ(run.prefs().getInt("isRated", -1), std::string(answer) == "rateYes" ? 1 : 0);
    EXPECT_TRUE(run.tap("finishBack"));
  }
}

// ---- Instagram -------------------------------------------------------------------------------

TEST(Shell, FollowInstaGrantsTheBonusOnTheFirstTapOnly) {
  GameRun run(play::withSave(play::answerFirstRecord(2), {{"coins", 30}}));
  const Data before = *run.loadSave();
  ASSERT_TRUE(before.instaFirstTime);

  const auto panelText = [&run] {
    return game_fixture::textOf(*run.widget("InstaCanvas").find("body"));
  };
  ASSERT_TRUE(run.tap("Insta"));
  EXPECT_TRUE(shown(run, "InstaCanvas"));
  EXPECT_EQ(panelText(), "Жазылып, 200 тыйын алыңыз");
  ASSERT_TRUE(run.tap("followInsta"));
  EXPECT_EQ(run.headless().system().openedUrls, std::vector<std::string>{settings::kProfileUrl});
  EXPECT_EQ(run.game().coins(), 230);
  EXPECT_EQ(play::prefCoins(run), 230);
  EXPECT_EQ(play::coinLabel(run), "230");
  EXPECT_FALSE(shown(run, "InstaCanvas"));
  EXPECT_EQ(savesWritten(run), 1);
  Data expected = before;
  expected.instaFirstTime = false;
  EXPECT_EQ(run.loadSave(), expected);

  // Once paid, the panel no longer promises the bonus.
  ASSERT_TRUE(run.tap("Insta"));
  EXPECT_EQ(panelText(), "Жаңылыктарды биринчи болуп билиңиз");
  ASSERT_TRUE(run.tap("followInsta"));
  EXPECT_EQ(run.headless().system().openedUrls,
            (std::vector<std::string>{settings::kProfileUrl, settings::kProfileUrl}));
  EXPECT_EQ(run.game().coins(), 230);
  EXPECT_EQ(play::prefCoins(run), 230);
  EXPECT_FALSE(shown(run, "InstaCanvas"));
  EXPECT_EQ(savesWritten(run), 1);
  EXPECT_EQ(clicks(run), 0);

  // The bonus stays taken in a new game screen.
  run.relaunch();
  EXPECT_FALSE(run.game().progress().instaFirstTime);
  ASSERT_TRUE(run.tap("Insta"));
  EXPECT_EQ(panelText(), "Жаңылыктарды биринчи болуп билиңиз");
  ASSERT_TRUE(run.tap("followInsta"));
  EXPECT_EQ(run.game().coins(), 230);
}

TEST(Shell, TheInstagramBonusStopsAtTheLargestCount) {
  GameRun run(play::withSave(play::answerFirstRecord(2), {{"coins", INT_MAX - 100}}));
  ASSERT_TRUE(run.tap("Insta"));
  ASSERT_TRUE(run.tap("followInsta"));
  EXPECT_EQ(run.game().coins(), INT_MAX);
  EXPECT_EQ(play::prefCoins(run), INT_MAX);
}

// ---- The back control and the progress reset -------------------------------------------------

TEST(Shell, BackControlLoadsTheTitleSceneAtTheEndOfTheFrameWithoutSaving) {
  GameRun run;
  const auto savesBefore = savesWritten(run);
  ASSERT_TRUE(run.tap("arrowBack"));
  EXPECT_EQ(clicks(run), 1);
  EXPECT_EQ(run.headless().scene().buildIndex(), scenes::kGame);
  run.frame();
  EXPECT_EQ(run.headless().scene().buildIndex(), scenes::kTitle);
  EXPECT_EQ(savesWritten(run), savesBefore);
}

TEST(Shell, ProgressResetDealsLevelOneAfreshAndSavesIt) {
  // Level 4 in progress, one letter placed, the Instagram bonus taken.
  Data saved = play::answerFirstRecord(3);
  saved.instaFirstTime = false;
  GameRun run(play::withSave(saved, {{"coins", 300}, {"isRated", 1}, {"yesClicked", 0}}));
  ASSERT_TRUE(run.tapLetter(1));
  ASSERT_TRUE(run.tap("openPauseCanvas"));
  ASSERT_TRUE(run.tap("startOver"));
  const int clicksBefore = clicks(run);

  ASSERT_TRUE(run.tap("closeApp"));
  Game& game = run.game();
  EXPECT_EQ(clicks(run), clicksBefore);
  EXPECT_EQ(game.progress().level(), 1);
  EXPECT_EQ(game.progress().levelIndex, 0);
  EXPECT_EQ(game.progress().imagePosition(), 0);
  EXPECT_EQ(game.coins(), 50);
  EXPECT_EQ(play::prefCoins(run), 50);
  EXPECT_FALSE(game.progress().instaFirstTime);
  EXPECT_EQ(run.prefs().getInt("isRated", -1), 1);
  EXPECT_EQ(run.prefs().getInt("yesClicked", -1), 0);

  // On screen: level 1 with a new deal, its clues, empty slots and fresh labels.
  EXPECT_EQ(play::clues(run), play::cluesOf(0));
  ASSERT_EQ(play::slotsOnScreen(run).size(), 3u);
  for (int j = 1; j <= 3; ++j) EXPECT_EQ(run.slotText(j), "") << "slot " << j;
  EXPECT_EQ(play::levelLabel(run), "1");
  EXPECT_EQ(play::coinLabel(run), "50");
  std::string board;
  for (int k = 1; k <= 14; ++k) {
    SCOPED_TRACE("btn" + std::to_string(k));
    EXPECT_TRUE(play::interactable(run.letterButton(k)));
    EXPECT_EQ(run.letterButton(k).tag, "b" + std::to_string(k));
    board += run.letterOn(k);
  }
  for (const std::string& letter : play::lettersOf(u"КҮН")) {
    EXPECT_NE(board.find(letter), std::string::npos) << letter;
  }
  // The question is gone at once, the pause panel plays its closing animation.
  EXPECT_FALSE(shown(run, "startOverCanvas"));
  EXPECT_TRUE(run.widget("pauseCanvas").animator->getBool("exit"));
  run.advance(0.6);
  EXPECT_FALSE(shown(run, "pauseCanvas"));

  // The save holds what is on screen, and a restart resumes exactly that board.
  const auto record = run.loadSave();
  ASSERT_TRUE(record);
  EXPECT_EQ(*record, game.record());
  EXPECT_EQ(record->level, 1);
  EXPECT_FALSE(record->instaFirstTime);
  const std::vector<std::string> letters = run.letters();
  run.relaunch();
  EXPECT_EQ(run.game().progress().level(), 1);
  EXPECT_EQ(run.letters(), letters);
  EXPECT_EQ(run.game().coins(), rules::kStartingCoins);

  // Solving it leads on to level 2 with the level bonus on the reset coins.
  ASSERT_TRUE(play::solveAndAdvance(run));
  EXPECT_EQ(run.game().progress().level(), 2);
  EXPECT_EQ(run.game().coins(), rules::kStartingCoins + rules::kLevelBonus);
}

// The start-over control of the pause panel and of the finish panel asks first. "No" changes
// nothing and closes only the question; the answer's yes is the reset.
TEST(Shell, StartingOverAsksFirstAndNoKeepsTheProgress) {
  struct Case {
    const char* name;
    Data save;
    std::vector<const char*> opening;  // taps up to the question
    const char* beneath;               // the panel the question lies over
  };
  const Case cases[] = {
      {"from the pause panel",
       play::answerFirstRecord(3),
       {"openPauseCanvas", "startOver"},
       "pauseCanvas"},
      {"from the finish panel",
       game_fixture::levelRecord(107, {}),
       {"finishReset"},
       "finishCanvas"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameRun run(play::withSave(c.save, {{"coins", 300}}));
    const auto bytes = run.saveBytes();
    for (const char* control : c.opening) ASSERT_TRUE(run.tap(control)) << control;
    ASSERT_TRUE(shown(run, "startOverCanvas"));
    EXPECT_EQ(game_fixture::textOf(*run.widget("startOverCanvas").find("title")),
              "Башынан баштайсызбы?");
    EXPECT_FALSE(run.tap("closePauseCanvas")) << "the question covers the panel beneath";

    ASSERT_TRUE(run.tap("closeStartOverCanvas"));
    run.advance(0.6);
    EXPECT_FALSE(shown(run, "startOverCanvas"));
    EXPECT_TRUE(shown(run, c.beneath));
    EXPECT_EQ(run.game().progress().levelIndex, c.save.levelIndex);
    EXPECT_EQ(run.game().coins(), 300);
    EXPECT_EQ(run.saveBytes(), bytes);
    EXPECT_FALSE(run.tap("closeApp")) << "the reset is reached only through the question";

    ASSERT_TRUE(run.tap(c.opening.back()));
    ASSERT_TRUE(run.tap("closeApp"));
    EXPECT_EQ(run.game().progress().level(), 1);
    EXPECT_EQ(run.game().coins(), 50);
    EXPECT_EQ(run.loadSave()->levelIndex, 0);
    run.advance(0.6);
    EXPECT_FALSE(shown(run, "startOverCanvas"));
    EXPECT_FALSE(shown(run, c.beneath));
  }
}

// Reveal mode lasts until its slot tap, and the reset does not leave the game screen: an
// earned reveal opens a slot of level 1.
TEST(Shell, ProgressResetKeepsAnEarnedReveal) {
  GameRun run(play::withSave(play::answerFirstRecord(5)));
  auto* ad = run.scriptedAds().latestRewarded();
  ASSERT_TRUE(run.tap("rewardedVideoButton"));
  ad->loaded = true;
  ASSERT_TRUE(run.tap("RewardedYYerButton"));
  ad->earn();
  ad->close();
  ASSERT_TRUE(run.game().modes().isHelpStarted);

  ASSERT_TRUE(run.tap("openPauseCanvas"));
  ASSERT_TRUE(run.tap("startOver"));
  ASSERT_TRUE(run.tap("closeApp"));
  EXPECT_TRUE(run.game().modes().isHelpStarted);
  EXPECT_TRUE(shown(run, "askImage"));
  EXPECT_FALSE(play::interactable(run.widget("helpButton")));
  EXPECT_FALSE(play::interactable(run.widget("rewardedVideoButton")));
  EXPECT_EQ(play::clues(run), play::cluesOf(0));

  run.advance(0.6);
  ASSERT_TRUE(run.tapSlot(2));
  EXPECT_EQ(run.slotText(2), "Ү") << "level 1's letter is revealed";
  EXPECT_FALSE(run.game().modes().isHelpStarted);
  EXPECT_FALSE(shown(run, "askImage"));
  EXPECT_TRUE(play::interactable(run.widget("helpButton")));
}

// The letter buttons pop in one after another after each deal. A second reset within that
// animation starts it over for every button: the first deal's steps end with its board.
TEST(Shell, ASecondResetStartsTheLetterButtonsAnimationOver) {
  GameRun run(play::withSave(play::answerFirstRecord(3)));
  auto appeared = [&run] {
    std::string out;
    for (int k = 1; k <= 14; ++k) {
      out += run.letterButton(k).animator->getBool("startAnim") ? '+' : '-';
    }
    return out;
  };
  auto startOver = [&run] {
    ASSERT_TRUE(run.tap("openPauseCanvas"));
    ASSERT_TRUE(run.tap("startOver"));
    ASSERT_TRUE(run.tap("closeApp"));
  };
  startOver();
  run.advance(0.5);
  startOver();  // the pause panel is still closing: its opener is reached at once
  EXPECT_EQ(appeared(), std::string(14, '-'));
  run.advance(0.3);  // the buttons 0.00, 0.08, 0.16 and 0.24 s into the second deal
  EXPECT_EQ(appeared(), std::string(4, '+') + std::string(10, '-'));
  run.advance(1.0);
  EXPECT_EQ(appeared(), std::string(14, '+'));
}

// No control reaches the reset under the win panel, but the handler itself ends the win's
// delayed steps with the board: no pop-in acts on the destroyed row (the sanitizer build
// reports any that does), and no stars or next button come over level 1.
TEST(Shell, AResetDuringAWinLeavesNoStepOfThatWin) {
  GameRun run(play::withSave(play::answerFirstRecord(91)));  // a nine-letter row
  ASSERT_TRUE(play::solve(run));
  run.advance(0.35);
  ASSERT_EQ(play::correctWordRow(run).size(), 9u);

  run.game().closeApp();
  EXPECT_EQ(run.game().progress().level(), 1);
  EXPECT_TRUE(play::correctWordRow(run).empty());
  run.advance(3.0);
  EXPECT_FALSE(shown(run, "winCanvas"));
  EXPECT_FALSE(run.widget("NextButton").active);
  EXPECT_TRUE(play::correctWordRow(run).empty());
  EXPECT_TRUE(play::starsOnScreen(run).empty());

  // Level 1 is won as usual, with its own row and stars.
  ASSERT_TRUE(play::solve(run));
  run.advance(2.0);
  EXPECT_EQ(play::correctWordRow(run).size(), 3u);
  EXPECT_EQ(play::starsOnScreen(run).size(), 5u);
  EXPECT_TRUE(shown(run, "NextButton"));
}
