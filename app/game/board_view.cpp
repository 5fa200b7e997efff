// Draws the board onto the letter buttons and the answer slots: the one place widgets learn
// what the board holds.
#include "app/game/game.h"
#include "app/game/widgets.h"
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

void Game::drawBoard() {
  for (std::size_t k = 0; k < kLetterButtons; ++k) {
    const LetterButton& state = board_.buttons[k];
    Widget& button = *btn[k];
    show(labelOf(button), state.letter);
    name(button, letterName(state.letter));
    button.tag = board_.tag[k];
    setImage(button, state.face == ButtonFace::Used ? kUsedSprite : kAvailableSprite);
    button.button->retired = state.letter.empty();  // nothing left to say or to give
    // Reveal mode locks the letters still on the board until a slot is chosen.
    setInteractable(button,
                    state.face == ButtonFace::Open && !(isHelpStarted && !state.letter.empty()));
  }
  for (std::size_t j = 0; j < board_.slots.size(); ++j) {
    const Slot& state = board_.slots[j];
    Widget& slot = *newBtns[j];
    Widget& label = labelOf(slot);
    show(label, state.letter);
    name(slot, platform::decimal(static_cast<long long>(j) + 1) + platform::u16(ui::kSlotName) +
                   letterName(state.letter));
    if (state.from) label.text->tag = *state.from;  // until then, the template's own tag
    setImage(slot, state.placedLook ? kPlacedSprite : kPlainSlotSprite);
    setInteractable(slot, !state.revealed);
  }
}
