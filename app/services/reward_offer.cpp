// The reward offer's feedback: its watch control shows that the next ad is still loading, and
// an ad closed before its end leaves a notice that only a finished ad opens a letter.
#include "app/game/game.h"

void Game::openOffer() {
  adClosedEarly_ = false;
  showPanel(rewardedCanvas, rewardedCanvasAnimator);
  drawOffer();
}

void Game::drawOffer() {
  // The cover lies over the watch control without taking its taps, which still click.
  watchLoading->active = !rewardedAd->isLoaded();
  rewardNotice->active = adClosedEarly_;
}
