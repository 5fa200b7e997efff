// Hints: the help and reward offer panels, the coin hint, reveal mode earned through a rewarded
// ad, what each saves, and what a restart brings back of them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play_helpers.h"

namespace {

using namespace play;
using platform::headless::ScriptedRewarded;

// Level 3 (КАГАЗ) with its letters on btn1..btn5, so А is on btn2 and btn4.
Data kagazBoard() { return answerFirstRecord(2); }

// Level 1 (КҮН) twice over on btn1..btn6, fillers after.
Data kunTwiceBoard() {
  return boardRecord(0, {"К", "Ү", "Н", "К", "Ү", "Н", "Ф", "Ш", "Ф", "Ш", "Ф", "Ш", "Ф", "Ш"});
}

// The 0-based positions of the slots a hint has locked.
std::vector<int> lockedSlots(GameRun& run) {
  std::vector<int> out;
  const auto slots = slotsOnScreen(run);
  for (std::size_t j = 0; j < slots.size(); ++j) {
    if (!interactable(*slots[j])) out.push_back(static_cast<int>(j));
  }
  return out;
}

std::string slotTagOf(int position) { return "t" + std::to_string(position + 1); }

// The coin hint as a player asks for it.
void askForCoinHint(GameRun& run) {
  ASSERT_TRUE(run.tap("helpButton"));
  ASSERT_TRUE(shown(run, "helpCanvas"));
  ASSERT_TRUE(run.tap("helpYesButton"));
}

// Earns reveal mode as a player does: the advert control, the watch control, the ad watched
// to the end and dismissed.
void earnReveal(GameRun& run) {
  ASSERT_TRUE(run.tap("rewardedVideoButton"));
  run.scriptedAds().latestRewarded()->loaded = true;
  ASSERT_TRUE(run.tap("RewardedYYerButton"));
  ScriptedRewarded* ad = run.scriptedAds().latestRewarded();
  ASSERT_TRUE(ad->showing);
  ad->earn();
  ad->close();
}

void expectConsumed(GameRun& run, int k, const std::string& tag, const char* sprite) {
  SCOPED_TRACE("btn" + std::to_string(k));
  EXPECT_EQ(stateOf(run.letterButton(k)), (WidgetState{"", tag, "", sprite, false}));
}

// ---- Panels -------------------------------------------------------------------------------------

TEST(Hints, DialogPanelsCloseWithTheirAnimationAndHideAfterHalfASecond) {
  struct Case {
    const char* opener;
    const char* closer;
    const char* panel;
  };
  for (const Case c : {Case{"helpButton", "helpNoButton", "helpCanvas"},
                       Case{"rewardedVideoButton", "RewardedNoButton", "rewardedCanvas"}}) {
    SCOPED_TRACE(c.panel);
    GameRun run;
    ASSERT_TRUE(run.tap(c.opener));
    ASSERT_TRUE(shown(run, c.panel));
    const int clicksBefore = clicks(run);

    ASSERT_TRUE(run.tap(c.closer));
    Since since(run);
    EXPECT_EQ(clicks(run), clicksBefore + 1);
    EXPECT_TRUE(animatorStarted(run.widget(c.panel), "exit"));
    since.justBefore(rules::kCloseDelay);
    EXPECT_TRUE(shown(run, c.panel));
    since.at(rules::kCloseDelay);
    EXPECT_FALSE(shown(run, c.panel));
    EXPECT_TRUE(run.tapLetter(1));  // the board takes taps again

    // Shown again, the panel starts from its opening state.
    ASSERT_TRUE(run.tap(c.opener));
    run.frame();
    EXPECT_FALSE(animatorStarted(run.widget(c.panel), "exit"));
  }
}

TEST(Hints, TheAdvertControlClicksOnlyWithSoundOn) {
  GameRun run;
  ASSERT_TRUE(run.tap("rewardedVideoButton"));
  EXPECT_EQ(clicks(run), 1);
  ASSERT_TRUE(run.tap("RewardedNoButton"));
  run.advance(0.55);

  ASSERT_TRUE(run.tap("openPauseCanvas"));
  ASSERT_TRUE(run.tap("soundEnableButton"));
  ASSERT_TRUE(run.tap("closePauseCanvas"));
  run.advance(0.55);
  const int clicksBefore = clicks(run);
  ASSERT_TRUE(run.tap("rewardedVideoButton"));
  EXPECT_TRUE(shown(run, "rewardedCanvas"));
  EXPECT_EQ(clicks(run), clicksBefore);
}

// ---- The coin hint ------------------------------------------------------------------------------

TEST(Hints, TheCoinHintNeedsTheHintPrice) {
  for (const int coins : {rules::kHintPrice, rules::kHintPrice - 1}) {
    SCOPED_TRACE(coins);
    GameRun run(withSave(kagazBoard(), {{"coins", coins}}));
    const int savesBefore = savesWritten(run);
    const DrawnBoard before = boardOf(run);
    askForCoinHint(run);

    EXPECT_EQ(clicks(run), 2);
    EXPECT_FALSE(shown(run, "helpCanvas"));  // hidden at once, without the closing animation
    EXPECT_FALSE(animatorStarted(run.widget("helpCanvas"), "exit"));
    if (coins < rules::kHintPrice) {
      EXPECT_TRUE(shown(run, "rewardedCanvas"));
      EXPECT_EQ(run.game().coins(), coins);
      EXPECT_EQ(prefCoins(run), coins);
      EXPECT_EQ(boardOf(run), before);
      EXPECT_EQ(savesWritten(run), savesBefore);
      continue;
    }

    EXPECT_FALSE(shown(run, "rewardedCanvas"));
    EXPECT_EQ(run.game().coins(), 0);
    EXPECT_EQ(prefCoins(run), 0);
    EXPECT_EQ(coinLabel(run), "0");

    // One slot shows its letter and is locked; its image and label tag are the template's.
    const std::vector<int> locked = lockedSlots(run);
    ASSERT_EQ(locked.size(), 1u);
    const int a = locked[0];
    const std::string letter = lettersOf(run.game().board().answer)[static_cast<std::size_t>(a)];
    DrawnBoard expected = before;
    expected.slots[static_cast<std::size_t>(a)].text = letter;
    expected.slots[static_cast<std::size_t>(a)].interactable = false;
    // The first letter button showing that letter is consumed (А: btn2, not btn4).
    const int k = letter == "К" ? 1 : letter == "А" ? 2 : letter == "Г" ? 3 : 5;
    expected.letters[static_cast<std::size_t>(k - 1)] = {"", slotTagOf(a), "", kUsedUp, false};
    EXPECT_EQ(boardOf(run), expected);

    // Saved at once, with the slot's tag on the consumed button.
    EXPECT_EQ(savesWritten(run), savesBefore + 1);
    Data saved = kagazBoard();
    saved.t[static_cast<std::size_t>(k - 1)] = slotTagOf(a);
    EXPECT_EQ(run.loadSave(), saved);
    EXPECT_EQ(countLog(run, "Right") + countLog(run, "Not Right"), 0);
  }
}

TEST(Hints, ACoinHintOnAPlacedLetterReplacesItAndARestartKeepsOnlyTheHint) {
  GameRun run(withSave(kunTwiceBoard()));
  ASSERT_TRUE(run.tapLetter(3));
  ASSERT_TRUE(run.tapLetter(2));
  ASSERT_TRUE(run.tapLetter(1));
  ASSERT_EQ(row(run), "НҮК");  // every slot holds a placed letter
  askForCoinHint(run);

  const std::vector<int> locked = lockedSlots(run);
  ASSERT_EQ(locked.size(), 1u);
  const int a = locked[0];
  const int placedFrom = 3 - a;  // slot 1 took btn3, slot 2 btn2, slot 3 btn1
  const int consumed = 4 + a;  // btn4..btn6 hold К, Ү, Н: the first still showing slot a's letter
  EXPECT_EQ(game_fixture::textOf(run.slot(a + 1)), lettersOf(u"КҮН")[static_cast<std::size_t>(a)]);
  EXPECT_EQ(labelTag(run.slot(a + 1)), "b" + std::to_string(placedFrom));
  // The letter that was there stays used up on its button; a second button is consumed.
  EXPECT_EQ(stateOf(run.letterButton(placedFrom)),
            (WidgetState{"", "b" + std::to_string(placedFrom), "", kUsedUp, false}));
  expectConsumed(run, consumed, slotTagOf(a), kUsedUp);
  EXPECT_EQ(run.game().coins(), 0);
  EXPECT_FALSE(shown(run, "winCanvas"));
  EXPECT_EQ(countLog(run, "Not Right"), 1);  // only the letter tap asks for that line

  run.relaunch();
  for (int j = 0; j < 3; ++j) {
    SCOPED_TRACE(j);
    EXPECT_EQ(interactable(run.slot(j + 1)), j != a);
    EXPECT_EQ(game_fixture::textOf(run.slot(j + 1)),
              j == a ? lettersOf(u"КҮН")[static_cast<std::size_t>(j)] : "");
  }
  expectConsumed(run, consumed, slotTagOf(a), kUsedUp);
  for (int k = 1; k <= 3; ++k) {  // the placed letters are back on their buttons
    SCOPED_TRACE(k);
    EXPECT_EQ(stateOf(run.letterButton(k)),
              (WidgetState{lettersOf(u"КҮН")[static_cast<std::size_t>(k - 1)],
                           "b" + std::to_string(k), "", kAvailable, true}));
  }
  EXPECT_EQ(run.game().coins(), 0);
}

TEST(Hints, ACoinHintThatCompletesTheRowStartsTheWinAndHidesTheHelpPanel) {
  // Slots 1 and 2 were revealed by saved hints; only slot 3 is open.
  GameRun run(withSave(
      boardRecord(0, {"К", "Ү", "Н", "Ф", "Ш", "Ф", "Ш", "Ф", "Ш", "Ф", "Ш", "Ф", "Ш", "Ф"},
                  {{1, "t1"}, {2, "t2"}})));
  ASSERT_EQ(row(run), "КҮ_");
  askForCoinHint(run);

  EXPECT_EQ(row(run), "КҮН");
  expectConsumed(run, 3, "t3", kUsedUp);
  EXPECT_EQ(countLog(run, "Right"), 1);
  EXPECT_TRUE(shown(run, "winCanvas"));
  EXPECT_FALSE(shown(run, "helpCanvas"));
  EXPECT_EQ(correctWordRow(run).size(), 3u);
  EXPECT_EQ(prefCoins(run), 0);
  const auto saved = run.loadSave();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->t[2], "t3");

  run.advance(2.0);
  ASSERT_TRUE(run.tap("NextButton"));
  EXPECT_EQ(prefCoins(run), rules::kLevelBonus);  // a level finished by a hint pays like any other
}

TEST(Hints, WithEverySlotRevealedNeitherHintLocksOrChargesAndOneTapStillWins) {
  // A restart brings back level 1 with all three slots revealed by saved hints.
  struct Case {
    const char* name;
    void (*ask)(GameRun&);
    const char* panel;  // the panel the hint closes at once
  };
  const Case cases[] = {{"coin hint", askForCoinHint, "helpCanvas"},
                        {"reward", earnReveal, "rewardedCanvas"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameRun run(withSave(
        boardRecord(0, {"К", "Ү", "Н", "Ф", "Ш", "Ф", "Ш", "Ф", "Ш", "Ф", "Ш", "Ф", "Ш", "Ф"},
                    {{1, "t1"}, {2, "t2"}, {3, "t3"}}),
        {{"coins", 120}}));
    const DrawnBoard before = boardOf(run);
    const int savesBefore = savesWritten(run);
    c.ask(run);  // returns: there is no slot to draw or tap

    EXPECT_FALSE(shown(run, c.panel));
    EXPECT_FALSE(run.game().modes().isHelpStarted);
    EXPECT_FALSE(shown(run, "askImage"));
    EXPECT_EQ(boardOf(run), before);
    EXPECT_EQ(run.game().coins(), 120);
    EXPECT_EQ(prefCoins(run), 120);
    EXPECT_EQ(coinLabel(run), "120");
    EXPECT_EQ(savesWritten(run), savesBefore);

    ASSERT_TRUE(run.tapLetter(4));
    EXPECT_TRUE(shown(run, "winCanvas"));
  }
}

TEST(Hints, ACoinHintWhoseLetterIsOnNoButtonIsFreeAndNotSaved) {
  GameRun run(withSave(kagazBoard()));
  const std::vector<std::string> dealt = run.letters();
  for (int k : {5, 3, 2, 1, 4}) ASSERT_TRUE(run.tapLetter(k));
  ASSERT_EQ(row(run), "ЗГАКА");  // every answer letter is used up in a wrong place
  const int savesBefore = savesWritten(run);
  askForCoinHint(run);

  const std::vector<int> locked = lockedSlots(run);
  ASSERT_EQ(locked.size(), 1u);
  const int a = locked[0];
  EXPECT_EQ(game_fixture::textOf(run.slot(a + 1)),
            lettersOf(u"КАГАЗ")[static_cast<std::size_t>(a)]);
  EXPECT_EQ(run.game().coins(), rules::kHintPrice);
  EXPECT_EQ(prefCoins(run), rules::kHintPrice);
  EXPECT_EQ(savesWritten(run), savesBefore);
  EXPECT_FALSE(shown(run, "helpCanvas"));
  EXPECT_FALSE(shown(run, "winCanvas"));

  run.relaunch();  // the free letter is gone
  EXPECT_EQ(row(run), "_____");
  EXPECT_TRUE(lockedSlots(run).empty());
  EXPECT_EQ(run.letters(), dealt);
  for (int k = 1; k <= 14; ++k) EXPECT_TRUE(interactable(run.letterButton(k))) << "btn" << k;
}

// ---- Reveal mode --------------------------------------------------------------------------------

TEST(Hints, TheRewardEntersRevealModeAndOneSlotTapRevealsItsLetter) {
  struct Case {
    const char* name;
    std::vector<int> tapsBefore;  // letter buttons tapped before the reward
    int slot;                     // the slot tapped in reveal mode
    int consumed;                 // the letter button that gives up its letter
    int usedUp;                   // the button whose placed letter is replaced, or 0
  };
  const Case cases[] = {
      // А is on btn2 and btn4; the first in board order is consumed, whichever slot asks.
      {"empty slot", {}, 4, 2, 0},
      {"slot holding a wrong letter", {4}, 1, 1, 4},
      {"slot holding its own letter", {1}, 1, 6, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // КАГАЗ on btn1..btn5 and a second К on btn6.
    Data board = kagazBoard();
    board.b[5] = "К";
    GameRun run(withSave(board, {{"coins", 30}}));
    for (int k : c.tapsBefore) ASSERT_TRUE(run.tapLetter(k));
    const std::string labelTagBefore = labelTag(run.slot(c.slot));
    const int savesBefore = savesWritten(run);
    auto& ads = run.scriptedAds();
    ScriptedRewarded* watched = ads.latestRewarded();
    earnReveal(run);

    // Reveal mode: the prompt is up, the offer gone, the letters and both hint controls locked.
    EXPECT_TRUE(run.game().modes().isHelpStarted);
    EXPECT_TRUE(shown(run, "askImage"));
    EXPECT_FALSE(shown(run, "rewardedCanvas"));
    for (int k = 1; k <= 14; ++k) EXPECT_FALSE(run.tapLetter(k)) << "btn" << k;
    EXPECT_FALSE(run.tap("helpButton"));
    EXPECT_FALSE(run.tap("rewardedVideoButton"));
    // The dismissed ad is replaced by a fresh one, loading.
    ASSERT_EQ(ads.rewardeds.size(), 2u);
    EXPECT_NE(ads.latestRewarded(), watched);
    EXPECT_EQ(ads.latestRewarded()->loads, 1);
    EXPECT_EQ(watched->shows, 1);
    EXPECT_EQ(savesWritten(run), savesBefore);  // the reward itself changes nothing saved

    const int clicksBefore = clicks(run);
    ASSERT_TRUE(run.tapSlot(c.slot));
    EXPECT_EQ(clicks(run), clicksBefore + 1);
    const std::string letter = lettersOf(u"КАГАЗ")[static_cast<std::size_t>(c.slot - 1)];
    EXPECT_EQ(stateOf(run.slot(c.slot)),
              (WidgetState{letter, slotTagOf(c.slot - 1), labelTagBefore, kPlainSlot, false}));
    expectConsumed(run, c.consumed, slotTagOf(c.slot - 1), kAvailable);
    if (c.usedUp != 0) {
      EXPECT_EQ(stateOf(run.letterButton(c.usedUp)),
                (WidgetState{"", "b" + std::to_string(c.usedUp), "", kUsedUp, false}));
    }
    // Reveal mode is over: one reveal, free, saved.
    EXPECT_FALSE(run.game().modes().isHelpStarted);
    EXPECT_FALSE(shown(run, "askImage"));
    EXPECT_TRUE(interactable(run.letterButton(3)));
    EXPECT_TRUE(interactable(run.widget("helpButton")));
    EXPECT_TRUE(interactable(run.widget("rewardedVideoButton")));
    EXPECT_EQ(run.game().coins(), 30);
    EXPECT_EQ(prefCoins(run), 30);
    EXPECT_EQ(savesWritten(run), savesBefore + 1);
    Data saved = board;
    saved.t[static_cast<std::size_t>(c.consumed - 1)] = slotTagOf(c.slot - 1);
    EXPECT_EQ(run.loadSave(), saved);
    EXPECT_FALSE(shown(run, "winCanvas"));

    // A restart shows the revealed letter again; placed letters are back on their buttons.
    run.relaunch();
    EXPECT_FALSE(run.game().modes().isHelpStarted);
    EXPECT_FALSE(shown(run, "askImage"));
    EXPECT_EQ(lockedSlots(run), (std::vector<int>{c.slot - 1}));
    EXPECT_EQ(game_fixture::textOf(run.slot(c.slot)), letter);
    expectConsumed(run, c.consumed, slotTagOf(c.slot - 1), kUsedUp);
    if (c.usedUp != 0) {
      EXPECT_TRUE(interactable(run.letterButton(c.usedUp)));
    }
  }
}

TEST(Hints, ASecondRewardInRevealModeStillAllowsOneReveal) {
  GameRun run(withSave(kagazBoard()));
  ScriptedRewarded* watched = run.scriptedAds().latestRewarded();
  earnReveal(run);
  // The dismissed ad was replaced, but what it still delivers reaches the game.
  watched->earn();
  EXPECT_TRUE(run.game().modes().isHelpStarted);
  EXPECT_FALSE(run.tapLetter(3));

  ASSERT_TRUE(run.tapSlot(3));
  EXPECT_EQ(row(run), "__Г__");
  EXPECT_FALSE(run.game().modes().isHelpStarted);
  // The next letter goes into the first open slot as usual.
  ASSERT_TRUE(run.tapLetter(1));
  EXPECT_EQ(row(run), "К_Г__");
}

TEST(Hints, ARevealThatCompletesTheRowStartsTheWin) {
  GameRun run(withSave(kagazBoard()));
  for (int k : {1, 2, 3, 4}) ASSERT_TRUE(run.tapLetter(k));
  ASSERT_EQ(row(run), "КАГА_");
  earnReveal(run);
  ASSERT_TRUE(run.tapSlot(5));

  EXPECT_EQ(row(run), "КАГАЗ");
  expectConsumed(run, 5, "t5", kAvailable);
  EXPECT_EQ(countLog(run, "Right"), 1);
  EXPECT_TRUE(shown(run, "winCanvas"));
  EXPECT_FALSE(run.game().modes().isHelpStarted);
}

TEST(Hints, ARevealWhoseLetterIsOnNoButtonIsNotSaved) {
  GameRun run(withSave(kagazBoard()));
  for (int k : {5, 3, 2, 1, 4}) ASSERT_TRUE(run.tapLetter(k));
  ASSERT_EQ(row(run), "ЗГАКА");
  const int savesBefore = savesWritten(run);
  earnReveal(run);
  ASSERT_TRUE(run.tapSlot(1));

  EXPECT_EQ(row(run), "КГАКА");
  EXPECT_FALSE(interactable(run.slot(1)));
  EXPECT_EQ(savesWritten(run), savesBefore);
  EXPECT_FALSE(run.game().modes().isHelpStarted);
  EXPECT_TRUE(interactable(run.letterButton(6)));  // the fillers are unlocked again

  run.relaunch();
  EXPECT_EQ(row(run), "_____");
}

TEST(Hints, TheRewardOfferWithoutAFinishedAdGrantsNothing) {
  struct Case {
    const char* name;
    bool loaded;  // a rewarded ad is ready when the watch control is tapped
  };
  for (const Case c : {Case{"no ad loaded", false}, Case{"ad closed before the reward", true}}) {
    SCOPED_TRACE(c.name);
    GameRun run(withSave(kagazBoard()));
    auto& ads = run.scriptedAds();
    ScriptedRewarded* first = ads.latestRewarded();
    first->loaded = c.loaded;
    const std::size_t callsBefore = run.ads().calls.size();
    ASSERT_TRUE(run.tap("rewardedVideoButton"));
    const int clicksBefore = clicks(run);

    ASSERT_TRUE(run.tap("RewardedYYerButton"));
    EXPECT_EQ(clicks(run), clicksBefore + 1);
    EXPECT_EQ(first->shows, c.loaded ? 1 : 0);
    if (c.loaded) first->close();

    EXPECT_FALSE(run.game().modes().isHelpStarted);
    EXPECT_FALSE(shown(run, "askImage"));
    EXPECT_TRUE(shown(run, "rewardedCanvas"));  // the offer stays open
    // Only a closed ad is replaced; a show that finds nothing loaded requests nothing.
    EXPECT_EQ(run.ads().calls.size(), callsBefore + (c.loaded ? 1 : 0));
    if (c.loaded) {
      EXPECT_EQ(run.ads().calls.back(), "rewarded");
      EXPECT_EQ(ads.latestRewarded()->loads, 1);
    }
    ASSERT_TRUE(run.tap("RewardedNoButton"));
    run.advance(0.55);
    EXPECT_TRUE(run.tapLetter(1));  // the letters were never locked
  }
}

}  // namespace
