// The screens as a screen reader meets them: the accessible tree of the title and game scenes
// (roles, names, what a dialog hides), the announcements of play, and keyboard play through
// the focus on the game's own scenes.
#include "app/scene/screen_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game/rules.h"
#include "app/scene/ui_strings.h"
#include "game_fixture.h"
#include "platform/accessible_tree.h"

namespace {

using game_fixture::GameRun;
using game_fixture::utf8;
using platform::AccessibleNode;
using platform::SceneObject;
using Kind = platform::KeyPress::Kind;

// Any role other than Dialog, Group or Button reads as "text". A disabled node gets " (locked)"
// after its name, so an expected string without that suffix also checks that the control is
// enabled.
std::string describe(const AccessibleNode& node) {
  const char* role = node.role == AccessibleNode::Role::Dialog   ? "dialog"
                     : node.role == AccessibleNode::Role::Group  ? "group"
                     : node.role == AccessibleNode::Role::Button ? "button"
                                                                 : "text";
  return std::string(role) + " " + utf8(node.name) + (node.enabled ? "" : " (locked)");
}

// Every node of the screen on show, as "role name", in reading order.
std::vector<std::string> readOut(GameRun& run) {
  std::vector<std::string> out;
  // The tree is built afresh from the scene root on each call, so a list taken before a tap says
  // nothing about the screen after it.
  for (const AccessibleNode& node : platform::accessibleTree(run.headless().scene().root())) {
    out.push_back(describe(node));
  }
  return out;
}

// A reference to the system's own growing list, not a copy: tests look at back() for the latest
// announcement, or compare the size to show that nothing was added.
std::vector<std::string>& announcements(GameRun& run) {
  return run.headless().system().announcements;
}

// For keys that carry no character, hence the 0. Letter keys are sent straight to the engine with
// their character.
bool press(GameRun& run, Kind kind) { return run.headless().engine().key({kind, 0}); }

// "(none)" stands for a null focus, so comparisons need no null check of their own.
std::string focusedName(GameRun& run) {
  platform::SceneObject* focused = run.headless().engine().focused();
  return focused ? focused->name : "(none)";
}

TEST(ScreenReader, TheTitleScreenReadsAsItsNameItsCoinsAndItsTwoControls) {
  GameRun::Options options;
  options.firstScene = scenes::kTitle;
  GameRun run(options);
  EXPECT_EQ(readOut(run),
            (std::vector<std::string>{"text СӨЗ ТАП", "text 4 сөз — 1 жооп", "text Тыйын",
                                      "text 50", "button Ойноо", "button Бөлүшүү"}));
}

TEST(ScreenReader, TheGameScreenNamesEveryControlGroupsTheCluesAndLeavesUsedUpLettersOut) {
  GameRun run;
  run.advance(2);
  // The order matters twice: the whole list is compared, and these eight entries put the clue
  // group at index 7 and its four clues at 8 to 11, which the parent check below relies on.
  std::vector<std::string> expected = {"button Артка",   "text Деңгээл", "text 1",
                                       "text / 107",     "text Тыйын",   "text 50",
                                       "button Тыныгуу", "group Табышмактар"};
  for (int c = 1; c <= 4; ++c) {
    expected.push_back("text " + game_fixture::textOf(run.widget("t" + std::to_string(c))));
  }
  expected.push_back("text " + ui::lesson());  // a first game's
  for (const char* slot : {"1-орун: бош", "2-орун: бош", "3-орун: бош"}) {
    expected.push_back(std::string("button ") + slot);
  }
  for (const char* tool : {"Аралаштыруу", "Тазалоо"}) expected.push_back(std::string("button ") + tool);
  // The letters come from the run itself, so the test does not depend on how they were dealt.
  for (const std::string& letter : run.letters()) expected.push_back("button " + letter);
  for (const char* control : {"Жардам", "Акысыз", "Instagram"}) {
    expected.push_back(std::string("button ") + control);
  }
  EXPECT_EQ(readOut(run), expected);
  // The clues sit inside their group, and nothing else does.
  const auto tree = platform::accessibleTree(run.headless().scene().root());
  for (std::size_t n = 0; n < tree.size(); ++n) {
    // A parent is an index into the same flat list, and -1 marks a node at the top level. Adding a
    // control before the clues shifts all three numbers.
    EXPECT_EQ(tree[n].parent, n >= 8 && n < 12 ? 7 : -1) << describe(tree[n]);
  }

  // A letter button whose letter went to a slot leaves the tree, and comes back with it.
  const int k = run.buttonShowing("К");
  SceneObject& used = run.letterButton(k);
  // Matches by the object's address rather than by name, so another button with the same letter
  // would not count as this one.
  const auto inTree = [&run](const SceneObject& object) {
    for (const AccessibleNode& node : platform::accessibleTree(run.headless().scene().root())) {
      if (node.object == &object) return true;
    }
    return false;
  };
  ASSERT_TRUE(run.tap(used));
  EXPECT_EQ(utf8(platform::accessibleNameOf(run.slot(1))), "1-орун: К");
  EXPECT_FALSE(inTree(used));
  // One node fewer: the letter button is gone, while the slot it filled stays in the list under a
  // new name.
  EXPECT_EQ(readOut(run).size(), expected.size() - 1);
  ASSERT_TRUE(run.tap(run.slot(1)));
  EXPECT_EQ(utf8(platform::accessibleNameOf(run.slot(1))), "1-орун: бош");
  EXPECT_TRUE(inTree(used));
}

TEST(ScreenReader, AnOpenDialogIsAllThereIsToRead) {
  GameRun run;
  run.advance(2);
  ASSERT_TRUE(run.tap("helpButton"));
  const auto tree = platform::accessibleTree(run.headless().scene().root());
  std::vector<std::string> read;
  for (const AccessibleNode& node : tree) {
    read.push_back(describe(node));
    // The first node is the dialog itself, which is not its own child. Comparing addresses works
    // because the loop variable refers into the tree instead of copying from it.
    if (&node != &tree.front()) {
      EXPECT_EQ(node.parent, 0) << describe(node);
    }
  }
  EXPECT_EQ(read,
            (std::vector<std::string>{"dialog Жардам", "text Жардам", "text " + ui::helpBody(),
                                      "button Ооба", "button Жок"}));

  // The sound control in the pause panel says the state of the switch.
  ASSERT_TRUE(run.tap("helpNoButton"));
  // Gives the help panel time to close before the pause panel is opened.
  run.advance(0.6);
  ASSERT_TRUE(run.tap("openPauseCanvas"));
  run.frame();
  EXPECT_EQ(utf8(platform::accessibleNameOf(run.widget("soundEnableButton"))), "Үн: күйүк");
  ASSERT_TRUE(run.tap("soundEnableButton"));
  run.frame();
  EXPECT_EQ(utf8(platform::accessibleNameOf(run.widget("soundEnableButton"))), "Үн: өчүк");
}

TEST(ScreenReader, PlayIsAnnouncedTheLevelARightAnswerAndCoinsGained) {
  GameRun run;
  run.frame();
  // Comparing the whole list shows that the first frame speaks once, with the level and the lesson
  // joined in one announcement.
  EXPECT_EQ(announcements(run), (std::vector<std::string>{"Деңгээл 1. " + ui::lesson()}));
  ASSERT_TRUE(run.spell(u"КҮН"));
  run.frame();
  EXPECT_EQ(announcements(run).back(), "Туура! КҮН");
  run.advance(2.1);
  ASSERT_TRUE(run.tap("NextButton"));
  run.frame();
  // The bonus and the new level arrive as one announcement, coins first.
  EXPECT_EQ(announcements(run).back(),
            scenes::coinsGainedAnnouncement(rules::kLevelBonus) + ". Деңгээл 2");

  ASSERT_TRUE(run.tap("Insta"));
  ASSERT_TRUE(run.tap("followInsta"));
  run.frame();
  EXPECT_EQ(announcements(run).back(), "+200 тыйын");

  // The count is compared, not the last text, because a repeat of the same words would leave
  // back() looking unchanged.
  const std::size_t told = announcements(run).size();
  run.advance(1);
  EXPECT_EQ(announcements(run).size(), told) << "nothing new, nothing said";
}

// What a tap changed on the board: the letter and its slot, a full row that is not the
// answer, a hint's price and the letter it revealed. A letter taken back says nothing: the
// slot's own name says it is empty.
TEST(ScreenReader, EachTapIsToldByWhatItChangedOnTheBoard) {
  GameRun::Options options;
  // 100 coins cover the hint's price of 50, announced at the end.
  options.prefs = {{"coins", 100}};
  GameRun run(options);
  run.frame();
  ASSERT_TRUE(run.tap("btn" + std::to_string(run.buttonShowing("Н"))));
  run.frame();
  EXPECT_EQ(announcements(run).back(), "Н, 1-орун");
  // Both taps come before a single frame, so their news is joined in one announcement. Н, К, Ү
  // fills the row in the wrong order for КҮН, which adds the closing verdict.
  ASSERT_TRUE(run.tap("btn" + std::to_string(run.buttonShowing("К"))));
  ASSERT_TRUE(run.tap("btn" + std::to_string(run.buttonShowing("Ү"))));
  run.frame();
  EXPECT_EQ(announcements(run).back(), "К, 2-орун. Ү, 3-орун. Туура эмес");

  const std::size_t told = announcements(run).size();
  ASSERT_TRUE(run.tap("clearButton"));
  run.frame();
  EXPECT_EQ(announcements(run).size(), told);

  ASSERT_TRUE(run.tap("helpButton"));
  ASSERT_TRUE(run.tap("helpYesButton"));
  run.frame();
  // The board is asked which slot the hint opened. Slots count from 0 here and from 1 in speech,
  // so j = 0 is announced as "1-орун".
  std::size_t j = 0;
  while (!run.game().board().slots[j].revealed) ++j;
  const std::string letter = game_fixture::utf8(run.game().board().slots[j].letter);
  // The price is written with the minus sign U+2212; an ASCII hyphen would not match.
  EXPECT_EQ(announcements(run).back(),
            "\u221250 тыйын. " + letter + ", " + std::to_string(j + 1) + "-орун ачылды");
}

TEST(ScreenReader, AProgressResetThatRaisesTheCoinsToTheStartingCoinsTellsOnlyTheLevel) {
  GameRun::Options options;
  options.save = game_fixture::levelRecord(1, {});
  // Starting 40 coins short makes the reset raise the balance, and the exact match below shows
  // that this rise is not announced as a gain.
  options.prefs = {{"coins", rules::kStartingCoins - 40}};
  GameRun run(options);
  run.frame();
  ASSERT_TRUE(run.tap("openPauseCanvas"));
  ASSERT_TRUE(run.tap("startOver"));
  ASSERT_TRUE(run.tap("closeApp"));
  run.frame();
  EXPECT_EQ(run.game().coins(), rules::kStartingCoins);
  EXPECT_EQ(announcements(run).back(), "Деңгээл 1");
}

TEST(ScreenReader, TheShareBonusIsAnnouncedOnTheTitleScreen) {
  GameRun::Options options;
  options.firstScene = scenes::kTitle;
  GameRun run(options);
  run.headless().shareTarget().installedPackages = {"com.whatsapp"};
  ASSERT_TRUE(run.tap("openShare"));
  ASSERT_TRUE(run.tap("ShareText"));
  // The whole list is compared, so opening the title screen and the share panel must have said
  // nothing.
  EXPECT_EQ(announcements(run), (std::vector<std::string>{"+200 тыйын"}));
}

TEST(ScreenReader, ArrowsWalkTheLettersAndTabThenEnterPlaysOneThatHandsTheFocusOn) {
  GameRun run;
  run.advance(2);
  // The arrows move on the grid of letters: down from the first row's button to the second's.
  ASSERT_TRUE(run.headless().engine().setFocus(run.letterButton(3)));
  // The button below is five further on, so the walk goes 3, 8, 7, 2.
  EXPECT_TRUE(press(run, Kind::Down));
  EXPECT_EQ(focusedName(run), "btn8");
  EXPECT_TRUE(press(run, Kind::Left));
  EXPECT_EQ(focusedName(run), "btn7");
  EXPECT_TRUE(press(run, Kind::Up));
  EXPECT_EQ(focusedName(run), "btn2");

  // Without this, Tab would carry on from btn2 instead of starting at the screen's first control.
  run.headless().engine().clearFocus();
  const std::string wanted = "btn" + std::to_string(run.buttonShowing("К"));
  ASSERT_TRUE(press(run, Kind::Tab));
  EXPECT_EQ(focusedName(run), "arrowBack");
  // The limit ends the search if Tab never reaches the button; the assertion after the loop then
  // reports where the focus stopped.
  for (int i = 0; i < 30 && focusedName(run) != wanted; ++i) ASSERT_TRUE(press(run, Kind::Tab));
  ASSERT_EQ(focusedName(run), wanted);
  EXPECT_TRUE(press(run, Kind::Enter));
  EXPECT_EQ(run.slotText(1), "К");
  EXPECT_NE(focusedName(run), wanted) << "the used-up button hands the focus on";
  EXPECT_NE(focusedName(run), "(none)");
  // The lower-case key ends up as the capital Ү in the next empty slot.
  EXPECT_TRUE(run.headless().engine().key({Kind::Letter, u'ү'}))
      << "a letter key still types, whatever has the focus";
  EXPECT_EQ(run.slotText(2), "Ү");
}

TEST(ScreenReader, ADialogOpenedFromTheKeysTakesTheFocusInAndGivesItBackWhenItCloses) {
  GameRun run;
  run.advance(2);
  // The focus has to be on the help button first, since that is where it must return when the
  // dialog closes.
  ASSERT_TRUE(run.headless().engine().setFocus(run.widget("helpButton")));
  ASSERT_TRUE(press(run, Kind::Space));
  ASSERT_TRUE(run.widget("helpCanvas").active);
  EXPECT_EQ(focusedName(run), "helpYesButton") << "the dialog's first control";
  std::vector<std::string> visited;
  // Three presses go round the dialog's two buttons and past the first again, showing that Tab
  // stays inside. They also end on helpNoButton, which the Enter below relies on.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(press(run, Kind::Tab));
    visited.push_back(focusedName(run));
  }
  EXPECT_EQ(visited, (std::vector<std::string>{"helpNoButton", "helpYesButton", "helpNoButton"}));
  ASSERT_TRUE(press(run, Kind::Enter));  // the "no" answer
  run.advance(0.6);
  EXPECT_FALSE(run.widget("helpCanvas").active);
  EXPECT_EQ(focusedName(run), "helpButton") << "the focus is back on the control that opened it";
  // Tab goes on from the restored place in the order, not from the start of the screen.
  ASSERT_TRUE(press(run, Kind::Tab));
  EXPECT_EQ(focusedName(run), "rewardedVideoButton");
}

}  // namespace
