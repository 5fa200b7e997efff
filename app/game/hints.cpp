// Hints: the help and reward offer panels, the coin hint, and reveal mode.
#include "app/game/game.h"
#include "app/game/widgets.h"
#include "platform/animation_names.h"
#include "platform/text.h"

using namespace game_widgets;

namespace {
constexpr int kHintPrice = 50;
}  // namespace

void Game::helpButton() {
  playClick();
  showPanel(helpCanvas, helpCanvasAnimator);
}

void Game::helpNoButton() {
  playClick();
  closeWithAnimation(helpCanvas, helpCanvasAnimator);
}

void Game::rewardedVideoButton() {
  if (soundEnabled) playClick();
  openOffer();
}

void Game::RewardedNoButton() {
  playClick();
  closeWithAnimation(rewardedCanvas, rewardedCanvasAnimator);
}

void Game::RewardedYYerButton() {
  playClick();
  if (!rewardedAd->isLoaded()) return;
  rewardedAd->show();
  adWatched_ = true;
  adClosedEarly_ = false;
  drawOffer();
}

void Game::helpYesButton() {
  playClick();
  if (coins < kHintPrice) {
    helpCanvas->active = false;
    openOffer();
    return;
  }

  if (board_.anyOpen()) {
    // The hint is paid only when a letter button gave its letter.
    if (board_.reveal(board_.coinHintTarget(services_.random), Hint::Coin)) {
      // The letter is stored before its price: a step cut between the two gives it free.
      save();
      coins -= kHintPrice;
      services_.prefs.setInt("coins", coins);
      setText(*coinsText, platform::decimal(coins));
    }
    drawBoard();
    checkAnswer(false);
  }
  helpCanvas->active = false;
}

void Game::rewardedVideo() {
  // A restart can bring back a level whose every slot is revealed. Reveal mode there would
  // lock the letters and both hint controls with no open slot left to end it, so the board
  // stays as it is and a letter tap still completes the level.
  if (!board_.anyOpen()) {
    rewardedCanvas->active = false;
    return;
  }
  isHelpStarted = true;
  rewardedCanvas->active = false;
  askImage->active = true;
  // The prompt pops in and breathes a few times: the next thing to do is to tap a slot.
  askImage->animator->setBool(platform::animation::kAppear, true);
  askImage->animator->setBool(platform::animation::kPulse, true);
  drawBoard();
  setInteractable(*helpB, false);
  setInteractable(*adB, false);
}

void Game::revealSlot(std::size_t j) {
  isHelpStarted = false;
  setInteractable(*helpB, true);
  setInteractable(*adB, true);
  if (board_.reveal(j, Hint::Reveal)) save();
  drawBoard();
  askImage->active = false;
  checkAnswer(false);
}
