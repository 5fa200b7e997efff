// The game-screen controller: owner of all game and board state. The scene fills in the
// widget fields, then calls create() and start(); from then on Game only reacts to taps on
// the controls bound to its public handlers, to the delayed steps it scheduled, to the
// per-frame hook and to advertising events.
//
// Handlers are defined in topic files: startup.cpp, level_setup.cpp, letter_moves.cpp,
// completion.cpp, hints.cpp, resume.cpp, board_view.cpp (app/game), shell.cpp (app/shell), ads.cpp
// and reward_offer.cpp (app/services).
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/game/board.h"
#include "app/game/coins.h"
#include "app/persistence/data.h"
#include "platform/ads.h"
#include "platform/engine.h"
#include "platform/scheduler.h"
#include "platform/services.h"
#include "platform/widget.h"

class Game {
 public:
  using Widget = platform::SceneObject;

  Game(platform::Services& services, platform::Scheduler& scheduler);
  ~Game();

  // ---- Hooks called by the scene, in this order -------------------------------------------
  void create(Widget& self);  // takes the audio source on the controller's own object
  void start();               // the start-up sequence
  void frameUpdate();         // applies the sound switch to both audio sources

  // ---- Public handlers, bound to controls by the scene ---------------------------------------
  void buttonClick(Widget& b);  // a letter button
  void newBtnClick(Widget& b);  // an answer slot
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

  // ---- Progress (coins from the preference store, the rest from the save record) ---------------
  bool instaFirstTime = false;
  int levelIndex = 0;
  int imagePosition = 0;
  int coins = rules::kStartingCoins;
  int level = 1;

  // ---- Rating prompt ------------------------------------------------------------------------
  int isRated = 0;
  int rateDays = 0;

  // ---- Current level and modes ------------------------------------------------------------
  bool isHelpStarted = false;
  bool soundEnabled = true;

  // ---- Letter buttons and answer slots: the widgets that show the board ----------------------
  std::array<Widget*, kLetterButtons> btn{};  // btn1..btn14, filled in by the scene
  Widget* newTextPanel = nullptr;
  const Widget* newTextPrefab = nullptr;  // one answer slot, its tap bound by the scene
  const Widget* correctTextPrefab = nullptr;
  Widget* correctWordPanelPrefab = nullptr;
  const Widget* star = nullptr;
  Widget* starsPanel = nullptr;
  std::vector<Widget*> newBtns;  // the slots of the level on screen, in slot order
  std::vector<Widget*> stars;
  std::vector<Widget*> correctWordBtns;

  // ---- Labels, panels and controls (filled in by the scene) ---------------------------------
  platform::Animator* rateAnimator = nullptr;
  platform::Animator* helpCanvasAnimator = nullptr;
  platform::Animator* rewardedCanvasAnimator = nullptr;
  platform::Animator* pauseAnimator = nullptr;
  Widget* winCanvas = nullptr;
  Widget* nextButton = nullptr;
  Widget* levelText = nullptr;
  Widget* coinsText = nullptr;
  Widget* rewardedCanvas = nullptr;
  Widget* helpCanvas = nullptr;
  Widget* askImage = nullptr;
  Widget* rateCanvas = nullptr;
  Widget* finishCanvas = nullptr;
  Widget* pauseCanvas = nullptr;
  Widget* startOverCanvas = nullptr;  // the question before the progress reset
  platform::Animator* startOverAnimator = nullptr;
  Widget* helpB = nullptr;
  Widget* adB = nullptr;
  Widget* soundImageButton = nullptr;
  Widget* InstaCanvas = nullptr;
  std::array<Widget*, 4> t{};  // the clue labels t1..t4
  // On the reward offer: the cover of the watch control while the next ad loads, and the
  // notice that an ad closed early earns nothing.
  Widget* watchLoading = nullptr;
  Widget* rewardNotice = nullptr;

  // ---- Audio --------------------------------------------------------------------------------
  platform::AudioSource* audioS = nullptr;
  platform::AudioClip correctSound;
  platform::AudioClip starsSound;
  platform::AudioClip wrongSound;  // a full row that is not the answer
  platform::AudioSource* audioButton = nullptr;

  // ---- Advertising --------------------------------------------------------------------------
  std::shared_ptr<platform::InterstitialAd> interstitial;
  std::shared_ptr<platform::RewardedAd> rewardedAd;
  std::shared_ptr<platform::BannerView> bannerView;

  // The board of the level on screen, and the save record of it and the progress.
  const Board& board() const { return board_; }
  Data record() const;

 private:
  // startup.cpp
  void FillWithTextIfExists(const std::optional<Data>& record);
  // level_setup.cpp
  void setTags();
  void FillBtnsWithText();
  platform::Step startBtnAnim(double delay, Widget* b);
  void buildSlots();  // steps shared by level setup and resume: labels, slots, clues
  // letter_moves.cpp
  std::size_t slotPosition(const Widget& slot) const;
  void checkAnswer(bool logMismatch);
  void showWrongRow();  // the row shakes, its letters flash the warning colour, a dull sound
  // hints.cpp
  void revealSlot(std::size_t j);
  // board_view.cpp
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
  // Ends the board's delayed steps, destroys the level's widgets and makes every letter
  // button available.
  void clearBoard();
  // resume.cpp
  void Play();
  void resume(const Data& record);
  // shell.cpp
  platform::Step deactiveSettingCanvas(Widget* canvas);
  void closeWithAnimation(Widget* canvas, platform::Animator* animator);
  // Shows a dialog panel. One still closing stays open: its pending hide is dropped.
  void showPanel(Widget* canvas, platform::Animator* animator);
  // ads.cpp
  void RequestBanner();
  void RequestInter();
  void RequestRewardBasedVideo();
  // reward_offer.cpp
  void openOffer();  // shows the reward offer panel, without an old notice
  void drawOffer();  // the watch control's loading cover and the early-close notice

  void save() const;
  void playClick();

  Board board_;
  platform::Services& services_;
  platform::Scheduler& scheduler_;
  // Lifetime token for advertising subscriptions: an ad that outlives this controller
  // delivers its events to nobody.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  // The pending delayed steps of the board on screen: the letter buttons' appear animations,
  // the win row's and the stars' pop-ins, the stars and the next button of a win. Clearing the
  // board, or ending the scene, cancels them before they reach widgets that are gone or redone.
  std::vector<platform::StepHandle> boardSteps_;
  // A rewarded ad is on screen and has not earned its reward yet; it closed that way.
  bool adWatched_ = false;
  bool adClosedEarly_ = false;
  // The pending hide of each dialog panel that is playing its closing animation.
  std::map<Widget*, platform::StepHandle> pendingHides_;
};
