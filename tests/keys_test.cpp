// Keyboard play: what each key press taps on the title and game scenes, through the same
// tap path as a pointer (so a key cannot reach a control that a tap could not).
#include "app/scene/keys.h"

#include <gtest/gtest.h>

#include "game_fixture.h"

namespace {

using game_fixture::GameRun;
using Kind = platform::KeyPress::Kind;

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
  EXPECT_TRUE(run.game().winCanvas->active);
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
  EXPECT_EQ(run.game().level, 2);
}

TEST(Keys, EscapeOpensAndClosesThePausePanelButNotThroughAnotherDialog) {
  GameRun run;
  run.advance(2);
  EXPECT_TRUE(press(run, Kind::Escape));
  EXPECT_TRUE(run.game().pauseCanvas->active);
  EXPECT_TRUE(press(run, Kind::Escape));
  run.advance(0.6);
  EXPECT_FALSE(run.game().pauseCanvas->active);

  ASSERT_TRUE(run.tap("helpButton"));
  EXPECT_FALSE(press(run, Kind::Escape)) << "the help panel covers the pause control";
  EXPECT_FALSE(run.game().pauseCanvas->active);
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
