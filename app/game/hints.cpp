// Hints: the help and reward offer panels, the coin hint, and reveal mode.
#include "app/game/game.h"
#include "app/game/player_stats.h"
#include "app/game/rules.h"
#include "platform/animation_names.h"

using rules::kHintPrice;

void Game::helpButton() {
  playClick();
  showPanel(w_.helpCanvas);
}

void Game::helpNoButton() {
  playClick();
  closeWithAnimation(w_.helpCanvas);
}

void Game::rewardedVideoButton() {
  if (modes_.soundEnabled) playClick();
  openOffer();
}

void Game::RewardedNoButton() {
  playClick();
  closeWithAnimation(w_.rewardedCanvas);
}

void Game::RewardedYYerButton() {
  playClick();
  if (!rewardedAd_->isLoaded()) return;
  rewardedAd_->show();
  adWatched_ = true;
  adClosedEarly_ = false;
  refresh();
}

void Game::helpYesButton() {
  playClick();
  if (coins_ < kHintPrice) {
    w_.helpCanvas->active = false;
    openOffer();
    return;
  }

  if (board_.anyOpen()) {
    // The hint is paid only when a letter button gave its letter.
    if (board_.reveal(board_.coinHintTarget(services_.random), Hint::Coin)) {
      // The letter is stored before its price: a step cut between the two gives it free.
      save();
      setCoins(coins_ - kHintPrice, CoinChange::Shown,
               {oneMore(services_.prefs, kCoinHintsUsedKey)});
      services_.ads.reportHintBought();
    }
    checkAnswer(false);
  }
  w_.helpCanvas->active = false;
  refresh();
}

void Game::rewardedVideo() {
  // A restart can bring back a level whose every slot is revealed. Reveal mode there would
  // lock the letters and both hint controls with no open slot left to end it, so the board
  // stays as it is and a letter tap still completes the level.
  w_.rewardedCanvas->active = false;
  if (!board_.anyOpen()) return;
  modes_.isHelpStarted = true;
  // The prompt pops in and breathes a few times: the next thing to do is to tap a slot.
  w_.askImage->animator->setBool(platform::animation::kAppear, true);
  w_.askImage->animator->setBool(platform::animation::kPulse, true);
  refresh();
}

void Game::revealSlot(std::size_t j) {
  modes_.isHelpStarted = false;
  // The letter is stored before the count of reveals.
  if (board_.reveal(j, Hint::Reveal)) save();
  const StoredInt counted = oneMore(services_.prefs, kRevealsUsedKey);
  services_.prefs.setInt(counted.first, counted.second);
  checkAnswer(false);
  refresh();
}
