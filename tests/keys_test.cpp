// Keyboard play: what each key press taps on the title and game scenes, through the same
// tap path as a pointer (so a key cannot reach a control that a tap could not).
#include "app/scene/keys.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "dialog_paths.h"
#include "play_helpers.h"

namespace {

using game_fixture::GameRun;
using Kind = platform::KeyPress::Kind;
using platform::SceneObject;

bool press(GameRun& run, Kind kind, char16_t letter = 0) {
  return run.headless().engine().key({kind, letter});
}

TEST(Keys, CapitalLetters) {
  const struct {
    char16_t typed, capital;
  } cases[] = {
      {u'к', u'К'}, {u'а', u'А'}, {u'я', u'Я'}, {u'ё', u'Ё'}, {u'ң', u'Ң'}, {u'ү', u'Ү'},
      {u'ө', u'Ө'}, {u'Ж', u'Ж'}, {u'Ү', u'Ү'}, {u'q', u'Q'}, {u'7', u'7'}, {u' ', u' '},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.typed));
    EXPECT_EQ(scenes::capitalLetter(c.typed), c.capital);
  }
}

TEST(Keys, TypedLettersSpellTheAnswerAndBackspaceTakesTheLastOneBack) {
  GameRun run;
  run.advance(2);
  EXPECT_TRUE(press(run, Kind::Letter, u'к'));  // lower case types the capital
  EXPECT_TRUE(press(run, Kind::Letter, u'Ү'));
  EXPECT_EQ(run.slotText(1), "К");
  EXPECT_EQ(run.slotText(2), "Ү");

  EXPECT_TRUE(press(run, Kind::Backspace));
  EXPECT_EQ(run.slotText(2), "");
  EXPECT_EQ(run.slotText(1), "К");
  EXPECT_TRUE(press(run, Kind::Backspace));
  EXPECT_EQ(run.slotText(1), "");
  EXPECT_FALSE(press(run, Kind::Backspace)) << "nothing is placed";

  // A letter that no available button shows taps nothing.
  EXPECT_FALSE(press(run, Kind::Letter, u'Ё'));
  for (int i = 0; i < 3; ++i) press(run, Kind::Letter, u"КҮН"[i]);
  EXPECT_TRUE(run.widget("winCanvas").active);
}

TEST(Keys, ALetterUsedUpOnEveryButtonShowingItTapsNothing) {
  GameRun run;
  run.advance(2);
  int shown = 0;
  for (const std::string& letter : run.letters()) shown += letter == "Н" ? 1 : 0;
  for (int i = 0; i < shown; ++i) EXPECT_TRUE(press(run, Kind::Letter, u'н'));
  EXPECT_FALSE(press(run, Kind::Letter, u'н'));
}

TEST(Keys, EnterTapsTheNextButtonOnlyOnceItIsShown) {
  GameRun run;
  run.advance(2);
  EXPECT_FALSE(press(run, Kind::Enter));
  ASSERT_TRUE(run.spell(u"КҮН"));
  run.advance(1.9);
  EXPECT_FALSE(press(run, Kind::Enter)) << "the next button comes at 2 s";
  run.advance(0.2);
  EXPECT_TRUE(press(run, Kind::Enter));
  EXPECT_EQ(run.game().progress().level(), 2);
}

TEST(Keys, EscapeOpensAndClosesThePausePanel) {
  GameRun run;
  run.advance(2);
  EXPECT_TRUE(press(run, Kind::Escape));
  EXPECT_TRUE(run.widget("pauseCanvas").active);
  EXPECT_TRUE(press(run, Kind::Escape));
  // While it closes, Escape opens it again, as its opener takes taps again at once.
  EXPECT_TRUE(press(run, Kind::Escape));
  run.advance(0.6);
  EXPECT_TRUE(run.widget("pauseCanvas").active);
  EXPECT_TRUE(press(run, Kind::Escape));
  run.advance(0.6);
  EXPECT_FALSE(run.widget("pauseCanvas").active);
}

// Every dialog of the table has a way out: Escape and the back gesture close the top dialog
// as its closer does, and leave the dialog beneath it open; with no dialog up, Escape opens the
// pause panel and Back leads to the title screen.
TEST(Keys, EscapeAndBackCloseEveryDialogAsItsWayOutDoes) {
  ASSERT_FALSE(scenes::gameDialogs().empty());
  for (Kind kind : {Kind::Escape, Kind::Back}) {
    for (const scenes::Dialog& dialog : scenes::gameDialogs()) {
      SCOPED_TRACE(std::string(dialog.panel) + (kind == Kind::Escape ? ", Escape" : ", Back"));
      GameRun run;
      run.advance(2);
      SceneObject& root = run.headless().scene().root();
      ASSERT_NE(dialog.closer, nullptr);
      ASSERT_NE(run.widget(dialog.panel).find(dialog.closer), nullptr) << "its closer is on it";
      dialog_paths::open(root, dialog,
                         [&run](const char* control) { ASSERT_TRUE(run.tap(control)) << control; });
      ASSERT_TRUE(play::shown(run, dialog.panel));
      const scenes::Dialog* beneath = dialog_paths::openedFrom(root, dialog);
      const int saves = play::savesWritten(run);
      EXPECT_TRUE(press(run, kind));
      run.advance(0.6);
      EXPECT_FALSE(play::shown(run, dialog.panel));
      if (beneath) {
        EXPECT_TRUE(play::shown(run, beneath->panel));
      }
      EXPECT_EQ(run.game().progress().level(), 1);
      EXPECT_EQ(play::savesWritten(run), saves) << "a way out changes no progress";
      EXPECT_EQ(run.headless().scene().buildIndex(), scenes::kGame);
    }
  }
}

TEST(Keys, TheRatePromptsWayOutIsItsNo) {
  GameRun::Options options;
  options.prefs = std::map<std::string, int>{{"ratedDays", 2}};
  GameRun run(options);
  ASSERT_TRUE(play::shown(run, "rateCanvas"));
  EXPECT_TRUE(press(run, Kind::Escape));
  run.advance(0.6);
  EXPECT_FALSE(play::shown(run, "rateCanvas"));
  EXPECT_EQ(run.prefs().getInt("ratedDays", -1), 0) << "as rateNo does";
  EXPECT_TRUE(run.headless().system().openedUrls.empty());
}

TEST(Keys, BackLeadsToTheTitleScreenAndNothingUnderTheWinPanel) {
  GameRun run;
  run.advance(2);
  ASSERT_TRUE(run.spell(u"КҮН"));
  EXPECT_FALSE(press(run, Kind::Back)) << "the win panel covers the back control";
  EXPECT_FALSE(press(run, Kind::Escape));
  run.advance(2.1);
  ASSERT_TRUE(press(run, Kind::Enter));
  EXPECT_TRUE(press(run, Kind::Back));
  run.frame();
  EXPECT_EQ(run.headless().scene().buildIndex(), scenes::kTitle);
  EXPECT_FALSE(run.headless().engine().answers({Kind::Back}))
      << "the title screen leaves the back gesture to the page";
}

TEST(Keys, BackOnTheFinishPanelLeadsToTheTitleScreen) {
  GameRun run(play::withSave(game_fixture::levelRecord(107, {})));
  ASSERT_TRUE(play::shown(run, "finishCanvas"));
  EXPECT_TRUE(press(run, Kind::Back));
  run.frame();
  EXPECT_EQ(run.headless().scene().buildIndex(), scenes::kTitle);
}

// The share panel's way out is its close control; without it open, Escape and Back tap nothing.
TEST(Keys, EscapeAndBackCloseTheSharePanelOnTheTitleScene) {
  for (Kind kind : {Kind::Escape, Kind::Back}) {
    SCOPED_TRACE(kind == Kind::Escape ? "Escape" : "Back");
    GameRun::Options options;
    options.firstScene = scenes::kTitle;
    GameRun run(options);
    EXPECT_FALSE(press(run, kind));
    ASSERT_TRUE(run.tap("openShare"));
    EXPECT_TRUE(run.headless().engine().answers({kind}));
    EXPECT_TRUE(press(run, kind));
    run.advance(1);
    EXPECT_FALSE(play::shown(run, "sharePanel"));
    EXPECT_TRUE(run.headless().shareTarget().handed.empty()) << "nothing was shared";
  }
}

TEST(Keys, EnterOnTheTitleScenePlays) {
  GameRun::Options options;
  options.firstScene = scenes::kTitle;
  GameRun run(options);
  EXPECT_FALSE(press(run, Kind::Letter, u'к'));
  EXPECT_TRUE(press(run, Kind::Enter));
  run.frame();
  EXPECT_EQ(run.headless().scene().buildIndex(), scenes::kGame);
}

}  // namespace
