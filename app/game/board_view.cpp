// Draws the state onto the widgets: the board onto the letter buttons and the answer slots,
// the progress and the coins onto the labels and clues, the modes onto the hint controls, the
// reveal prompt and the sound control. The one place widgets learn what the game holds.
#include "app/game/game.h"
#include "app/game/levels_solved.h"
#include "app/game/player_stats.h"
#include "app/game/widgets.h"
#include "app/levels/words.h"
#include "app/scene/ui_strings.h"
#include "platform/text.h"

using namespace game_widgets;

namespace {

// Writes only what changed: a draw after every move costs a few comparisons, not copies.
void show(platform::SceneObject& label, const std::u16string& text) {
  if (platform::textOf(label) != text) platform::setText(label, text);
}

// A screen reader's name for a letter button or slot: its letter, or that it is empty.
std::u16string letterName(const std::u16string& letter) {
  return letter.empty() ? platform::u16(ui::kEmptyName) : letter;
}

void name(platform::SceneObject& widget, std::u16string text) {
  if (widget.accessibleName != text) widget.accessibleName = std::move(text);
}

}  // namespace

void Game::refresh() {
  drawBoard();
  show(*w_.levelText, platform::decimal(progress_.level()));
  show(*w_.levelTotal, u"/ " + platform::decimal(static_cast<long long>(Words::answers.size())));
  show(*w_.coinsText, platform::decimal(shownCoins_));
  // After the last level there are no clues to show; the finish panel covers their cards.
  if (!finished()) {
    for (std::size_t c = 0; c < w_.t.size(); ++c) {
      show(*w_.t[c], std::u16string(
                         Words::variants[static_cast<std::size_t>(progress_.imagePosition()) + c]));
    }
  }
  w_.askImage->active = modes_.isHelpStarted;
  setInteractable(*w_.helpB, !modes_.isHelpStarted);
  setInteractable(*w_.adB, !modes_.isHelpStarted);
  setInteractable(*w_.shuffleB, !modes_.isHelpStarted);
  setInteractable(*w_.clearB, !modes_.isHelpStarted);
  setImage(*w_.soundImageButton, modes_.soundEnabled ? kSoundOnSprite : kSoundOffSprite);
  // The Instagram panel promises its bonus only while the bonus is still to be had.
  show(*w_.InstaCanvas->find("body"),
       platform::u16(progress_.instaFirstTime ? ui::instaBody() : ui::kInstaBodyPaid));
  w_.winCanvas->active = won_;
  w_.finishCanvas->active = finished();
  if (finished()) {
    show(*w_.finishSolved, platform::u16(ui::finishSolved(storedLevelsSolved(services_.prefs))));
    show(*w_.finishHints,
         platform::u16(ui::finishHints(storedUses(services_.prefs, kCoinHintsUsedKey),
                                       storedUses(services_.prefs, kRevealsUsedKey))));
  }
  drawOffer();
  drawLesson();
}

void Game::drawBoard() {
  for (std::size_t k = 0; k < kLetterButtons; ++k) {
    const LetterButton& state = board_.buttons[k];
    Widget& button = *w_.btn[k];
    show(labelOf(button), state.letter);
    name(button, letterName(state.letter));
    button.tag = board_.tag[k];
    const Look look = letterLook(state, modes_.isHelpStarted);
    setImage(button, look.sprite);
    button.button->retired = state.letter.empty();  // nothing left to say or to give
    setInteractable(button, look.interactable);
  }
  for (std::size_t j = 0; j < board_.slots.size(); ++j) {
    const Slot& state = board_.slots[j];
    Widget& slot = *newBtns_[j];
    Widget& label = labelOf(slot);
    show(label, state.letter);
    name(slot, platform::decimal(static_cast<long long>(j) + 1) + platform::u16(ui::kSlotName) +
                   letterName(state.letter));
    if (state.from) label.text->tag = *state.from;  // until then, the template's own tag
    const Look look = slotLook(state);
    setImage(slot, look.sprite);
    setInteractable(slot, look.interactable);
  }
}
