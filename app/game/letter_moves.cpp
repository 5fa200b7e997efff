// Letter moves: a letter into the first empty slot, a placed letter back to its button, and
// the answer check after every letter tap.
#include "app/game/game.h"
#include "app/game/widgets.h"

using namespace game_widgets;

void Game::buttonClick(Widget* b) {
  const std::u16string letter = letterOf(*b);
  audioS->volume = soundEnabled ? 1.0f : 0.0f;  // the win sounds may follow in this call
  playClick();

  for (std::size_t j = 0; j < texts.size(); ++j) {
    Widget& label = *texts[j];
    if (!platform::textOf(label).empty()) continue;
    setText(label, letter);
    label.text->tag = b->tag;  // the only link back to the button the letter came from
    setImage(*newBtns[j], kPlacedSprite);
    b->image->sprite = {kUsedSprite};
    setInteractable(*b, false);
    setLetter(*b, u"");
    break;
  }
  checkAnswer(true);
}

void Game::newBtnClick(Widget* b) {
  audioS->volume = soundEnabled ? 1.0f : 0.0f;  // the win sounds may follow in this call
  playClick();
  if (isHelpStarted) {
    revealSlot(b);
    return;
  }

  const int p = slotPosition(b);
  Widget& label = labelOf(*b);
  for (Widget* letterButton : btns) {
    if (letterButton->tag != label.text->tag || !letterOf(*letterButton).empty()) continue;
    setInteractable(*letterButton, true);
    setImage(*letterButton, kAvailableSprite);
    setImage(*b, kPlainSlotSprite);
    setLetter(*letterButton, platform::textOf(label));
    label.text->tag = slotTag(static_cast<std::size_t>(p));
    setText(label, u"");
    break;
  }
}

int Game::slotPosition(const Widget* slot) const {
  for (std::size_t j = 0; j < newBtns.size(); ++j) {
    if (newBtns[j]->name == slot->name) return static_cast<int>(j);
  }
  return 0;
}

void Game::checkAnswer(bool logMismatch) {
  int filled = 0;
  for (Widget* label : texts) {
    if (!platform::textOf(*label).empty()) filled += LETTER_CLICK_ID;
  }
  if (filled != static_cast<int>(texts.size()) || texts.empty()) return;

  playerWord.clear();
  for (Widget* label : texts) playerWord += platform::textOf(*label);
  if (playerWord == correctWord) {
    services_.system.log("Right");
    winDialog();
  } else if (logMismatch) {
    services_.system.log("Not Right");
  }
}
