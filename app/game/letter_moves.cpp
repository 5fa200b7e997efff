// Letter moves: a letter into the first empty slot, a placed letter back to its button, and
// the answer check after every letter tap.
#include <algorithm>

#include "app/game/game.h"
#include "platform/animation_names.h"

namespace {
const platform::AudioClip kWrongSound{"wrong"};
}  // namespace

void Game::buttonClick(Widget& b) {
  w_.audioS->volume = modes_.soundEnabled ? 1.0f : 0.0f;  // the win sounds may follow in this call
  playClick();
  const auto k =
      static_cast<std::size_t>(std::find(w_.btn.begin(), w_.btn.end(), &b) - w_.btn.begin());
  if (k < kLetterButtons) board_.place(k);
  checkAnswer(true);
  refresh();
}

void Game::newBtnClick(Widget& b) {
  w_.audioS->volume = modes_.soundEnabled ? 1.0f : 0.0f;  // the win sounds may follow in this call
  playClick();
  const std::size_t p = slotPosition(b);
  if (p >= board_.slots.size()) return;  // a slot of a cleared board
  if (modes_.isHelpStarted) {
    revealSlot(p);
    return;
  }
  board_.takeBack(p);
  refresh();
}

std::size_t Game::slotPosition(const Widget& slot) const {
  return static_cast<std::size_t>(std::find(newBtns_.begin(), newBtns_.end(), &slot) -
                                  newBtns_.begin());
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
  platform::Animator& row = *w_.newTextPanel->animator;
  row.setBool(platform::animation::kShake, false);
  row.setBool(platform::animation::kShake, true);
  w_.audioS->playOneShot(kWrongSound);
}
