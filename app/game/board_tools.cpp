// The board tools: the shuffle of the letters still on their buttons, and the clear that takes
// every placed letter back. Both are locked in reveal mode (see refresh()).
#include "app/game/game.h"

void Game::shuffleButton() {
  playClick();
  // The new order is the deal now: it is saved, and a resumed level shows it.
  if (board_.shuffle(services_.random)) save();
  refresh();
}

void Game::clearButton() {
  playClick();
  board_.takeAllBack();
  refresh();
}
