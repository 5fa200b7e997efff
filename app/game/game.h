// The game-screen controller: owner of all game and board state. The scene builds the widgets,
// hands them over in create() and calls start(); from then on Game only reacts to taps on the
// controls bound to its public handlers, to the delayed steps it scheduled, to the per-frame
// hook and to advertising events. Others read it through its read-only views.
//
// State lives in values (the board, the progress, the coins, the modes, whether the level is
// won); refresh() writes every widget from them, so no widget holds state of its own.
//
// Handlers are defined in topic files: startup.cpp, level_setup.cpp, letter_moves.cpp,
// completion.cpp, hints.cpp, resume.cpp, board_tools.cpp, board_view.cpp, coin_counter.cpp,
// lesson.cpp (app/game), shell.cpp (app/shell), ads.cpp
// and reward_offer.cpp (app/services).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/game/board.h"
#include "app/game/game_widgets.h"
#include "app/game/rules.h"
#include "app/persistence/data.h"
#include "platform/ads.h"
#include "platform/engine.h"
#include "platform/scheduler.h"
#include "platform/services.h"
#include "platform/widget.h"

// The first game's lesson on level 1: its line until the first win, and the pointer on the
// next letter's button until a right letter is placed.
struct Lesson {
  bool shown = false;
  bool pointer = false;
};

// What the player is doing besides playing the board.
struct Modes {
  bool isHelpStarted = false;  // reveal mode: the next slot tap opens that slot's letter
  bool soundEnabled = true;
};

using StoredInt = std::pair<std::string, int>;

class Game {
 public:
  using Widget = platform::SceneObject;

  Game(platform::Services& services, platform::Scheduler& scheduler);
  ~Game();

  // ---- Hooks called by the scene, in this order -------------------------------------------
  void create(const GameWidgets& widgets);  // the widgets Game draws on, kept until the end
  void start();                             // the start-up sequence
  void frameUpdate();                       // applies the sound switch to both audio sources

  // ---- Public handlers, bound to controls by the scene ---------------------------------------
  void buttonClick(Widget& b);  // a letter button
  void newBtnClick(Widget& b);  // an answer slot
  void shuffleButton();         // the open letter buttons' letters change places
  void clearButton();           // every placed letter back to its button
  void NextButton();
  void helpButton();
  void helpYesButton();
  void helpNoButton();
  void rewardedVideoButton();
  void RewardedYYerButton();
  void RewardedNoButton();
  void rewardedVideo();
  void openPauseCanvas();
  void closePauseCanvas();
  void soundEnableButton();
  void rateYes();
  void rateNo();
  void Insta();
  void closeInsta();
  void followInsta();
  void arrowBack();
  void openStartOverCanvas();   // asks before the progress reset
  void closeStartOverCanvas();  // keeps the progress
  void closeApp();

  // ---- Advertising events ----------------------------------------------------------------------
  void HandleOnAdClosed(const void* sender, const platform::EventArgs& args);
  void HandleUserEarnedReward(const void* sender, const platform::Reward& args);
  void HandleRewardedAdClosed(const void* sender, const platform::EventArgs& args);
  void HandleRewardedAdLoaded(const void* sender, const platform::EventArgs& args);

  // ---- Read-only views ---------------------------------------------------------------------
  const Board& board() const { return board_; }  // the level on screen
  const Progress& progress() const { return progress_; }
  int coins() const { return coins_; }  // as the preference store holds them
  const Modes& modes() const { return modes_; }
  bool won() const { return won_; }  // the level on screen is solved; its win panel is up
  bool teaching() const { return lesson_.shown; }  // the first game's lesson is on screen
  // Every level is solved: the finish panel is up, and there is no level on screen.
  bool finished() const;
  Data record() const;  // the save record of the board and the progress

 private:
  // startup.cpp
  void FillWithTextIfExists(const std::optional<Data>& record);
  // level_setup.cpp
  void setTags();
  // Deals the level on screen and saves it, then sets and stores `coins`.
  void FillBtnsWithText(int coins);
  platform::Step startBtnAnim(double delay, Widget* b);
  void buildSlots();  // steps shared by level setup and resume: the answer slots
  // letter_moves.cpp
  std::size_t slotPosition(const Widget& slot) const;
  void checkAnswer(bool logMismatch);
  void showWrongRow();  // the row shakes, its letters flash the warning colour, a dull sound
  // hints.cpp
  void revealSlot(std::size_t j);
  // lesson.cpp
  void startLesson(bool firstGame);
  void drawLesson();
  // board_view.cpp
  void refresh();  // every widget from the state: the one place widgets learn it
  void drawBoard();
  // completion.cpp
  void winDialog();
  void createStars();
  void setNextButton();
  platform::Step spawnBtns(double time, Widget* letter);
  platform::Step spawnStars(double time, Widget* starObject);
  platform::Step popIn(double time, Widget* object);  // sets "start" on `object` after `time`
  // Starts a delayed step that acts on the level's widgets: it ends when the board is cleared.
  void startBoardStep(platform::Step step);
  // Ends the board's delayed steps, destroys the level's widgets and empties the board; the
  // level setup that follows draws it.
  void clearBoard();
  // resume.cpp
  void Play();
  void resume(const Data& record);
  // shell.cpp
  platform::Step deactiveSettingCanvas(Widget* canvas);
  void closeWithAnimation(Widget* canvas);
  // Shows a dialog panel. One still closing stays open: its pending hide is dropped.
  void showPanel(Widget* canvas);
  // Ends the panel's pending hide, if it has one.
  void dropHide(Widget* canvas);
  struct PendingHide;
  // The entry of `canvas` in pendingHides_, or its end.
  std::vector<PendingHide>::iterator pendingHideOf(Widget* canvas);
  // ads.cpp
  void RequestBanner();
  void RequestInter();
  void RequestRewardBasedVideo();
  // reward_offer.cpp
  void openOffer();  // shows the reward offer panel, without an old notice
  void drawOffer();  // the watch control's loading cover and the early-close notice

  // The one way coins change: the count, the preference store, and (through refresh) the label.
  // A shown change puts its amount beside the counter and counts the counter to the new total.
  // `alsoStored` goes into the same write of the preference store (a count the change makes).
  enum class CoinChange { Shown, Quiet };
  void setCoins(int coins, CoinChange change, const std::vector<StoredInt>& alsoStored = {});
  // coin_counter.cpp
  void showCoinChange(int before);
  platform::Step countCoins();
  platform::Step hideCoinChange();
  void save() const;
  void playClick();

  // ---- State ----------------------------------------------------------------------------------
  Board board_;
  Progress progress_;
  int coins_ = rules::kStartingCoins;
  int shownCoins_ = rules::kStartingCoins;  // what the counter shows while it counts to coins_
  Modes modes_;
  bool won_ = false;
  Lesson lesson_;
  // A rewarded ad is on screen and has not earned its reward yet; it closed that way.
  bool adWatched_ = false;
  bool adClosedEarly_ = false;

  // ---- Widgets: the scene's, and the level's own (made by level setup and the win)
  // ---------------
  GameWidgets w_;
  std::vector<Widget*> newBtns_;  // the slots of the level on screen, in slot order
  std::vector<Widget*> stars_;
  std::vector<Widget*> correctWordBtns_;

  // ---- Services --------------------------------------------------------------------------------
  platform::Services& services_;
  platform::Scheduler& scheduler_;
  std::shared_ptr<platform::InterstitialAd> interstitial_;
  std::shared_ptr<platform::RewardedAd> rewardedAd_;
  std::shared_ptr<platform::BannerView> bannerView_;
  // Lifetime token for advertising subscriptions: an ad that outlives this controller
  // delivers its events to nobody.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  // The pending delayed steps of the board on screen: the letter buttons' appear animations,
  // the win row's and the stars' pop-ins, the stars and the next button of a win. Clearing the
  // board, or ending the scene, cancels them before they reach widgets that are gone or redone.
  std::vector<platform::StepHandle> boardSteps_;
  // The pending hide of each dialog panel that is playing its closing animation (a handful of
  // panels: a list rather than a map).
  struct PendingHide {
    Widget* panel;
    platform::StepHandle hide;
  };
  std::vector<PendingHide> pendingHides_;
  // The coin counter's count to a new total and the hide of the change beside it.
  platform::StepHandle coinCount_;
  platform::StepHandle coinChangeHide_;
};
