// Resume: the level in progress rebuilt from the save record, with no new deal and no save.
#include "app/game/game.h"

void Game::Play() { buildSlots(); }

void Game::resume(const Data& record) {
  Play();
  board_ = boardFromRecord(record, board_.answer);
  refresh();
}
