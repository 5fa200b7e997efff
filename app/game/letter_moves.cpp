// Letter moves: a letter into the first empty slot, a placed letter back to its button, and
// the answer check after every letter tap.
#include "app/game/game.h"
#include "platform/animation_names.h"

void Game::buttonClick(Widget& b) {
  audioS->volume = soundEnabled ? 1.0f : 0.0f;  // the win sounds may follow in this call
  playClick();
  for (std::size_t k = 0; k < kLetterButtons; ++k) {
    if (btn[k] == &b) board_.place(k);
  }
  drawBoard();
  checkAnswer(true);
}

void Game::newBtnClick(Widget& b) {
  audioS->volume = soundEnabled ? 1.0f : 0.0f;  // the win sounds may follow in this call
  playClick();
  const std::size_t p = slotPosition(b);
  if (p >= board_.slots.size()) return;  // a slot of a cleared board
  if (isHelpStarted) {
    revealSlot(p);
    return;
  }
  board_.takeBack(p);
  drawBoard();
}

std::size_t Game::slotPosition(const Widget& slot) const {
  for (std::size_t j = 0; j < newBtns.size(); ++j) {
    if (newBtns[j]->name == slot.name) return j;
  }
  return 0;
}

void Game::checkAnswer(bool logMismatch) {
  if (!board_.full()) return;
  if (board_.word() == board_.answer) {
    services_.system.log("Right");
    winDialog();
  } else {
    if (logMismatch) services_.system.log("Not Right");
    showWrongRow();
  }
}

void Game::showWrongRow() {
  // Off and on again: the shake plays from its start even when the last one was just now.
  platform::Animator& row = *newTextPanel->animator;
  row.setBool(platform::animation::kShake, false);
  row.setBool(platform::animation::kShake, true);
  audioS->playOneShot(wrongSound);
}
