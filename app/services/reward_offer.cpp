// The reward offer's feedback: its watch control shows that the next ad is still loading, and
// an ad closed before its end leaves a notice that only a finished ad opens a letter.
#include "app/game/game.h"

void Game::openOffer() {
  adClosedEarly_ = false;
  showPanel(w_.rewardedCanvas);
  refresh();
}

void Game::drawOffer() {
  // The cover lies over the watch control without taking its taps, which still click.
  // Before the first ad is asked for, the offer cannot be open: there is nothing to draw.
  if (rewardedAd_) w_.watchLoading->active = !rewardedAd_->isLoaded();
  w_.rewardNotice->active = adClosedEarly_;
}
