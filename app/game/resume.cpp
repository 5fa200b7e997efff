// Resume: the level in progress rebuilt from the save record, with no new deal and no save.
#include <map>

#include "app/game/game.h"
#include "app/game/widgets.h"
#include "app/levels/words.h"
#include "platform/text.h"

using namespace game_widgets;

void Game::Play() { buildSlots(); }

bool Game::boardSpellsAnswer(const Data& record) const {
  std::map<char16_t, int> available;
  for (const auto& letter : record.b) {
    if (!letter) continue;
    auto text = platform::fromUtf8(*letter);
    if (text && text->size() == 1) ++available[(*text)[0]];
  }
  for (char16_t needed : Words::answers[levelIndex]) {
    if (--available[needed] < 0) return false;
  }
  return true;
}

void Game::resume(const Data& record) {
  Play();

  for (std::size_t k = 0; k < btn.size(); ++k) {
    b[k].reset();
    if (record.b[k]) b[k] = platform::fromUtf8(*record.b[k]);
    setLetter(*btn[k], b[k].value_or(u""));
  }
  for (std::size_t k = 0; k < btn.size(); ++k) tag[k] = record.t[k].value_or("");
  tags.assign(tag.begin(), tag.end());
  for (std::size_t k = 0; k < btns.size(); ++k) btns[k]->tag = tags[k];

  // A letter button carrying a slot's tag was consumed by a hint for that slot.
  for (Widget* letterButton : btns) {
    for (std::size_t j = 0; j < newBtns.size(); ++j) {
      if (letterButton->tag != newBtns[j]->tag) continue;
      setText(*texts[j], std::u16string(1, correctWordChar[j]));
      setInteractable(*newBtns[j], false);
      setInteractable(*letterButton, false);
      setImage(*letterButton, kUsedSprite);
      setLetter(*letterButton, u"");
    }
  }
}
