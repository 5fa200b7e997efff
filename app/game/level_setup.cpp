// Level setup: home tags, the answer slots, the clue words, the deal of the letter buttons.
#include "app/game/game.h"
#include "app/game/widgets.h"
#include "app/levels/words.h"
#include "platform/animation_names.h"
#include "platform/text.h"

using namespace game_widgets;

namespace {
constexpr int kLetterButtons = 14;
}  // namespace

void Game::setTags() {
  for (int k = 0; k < kLetterButtons; ++k) tag[k] = "b" + std::to_string(k + 1);
  tags.assign(tag.begin(), tag.end());
  // This record holds the new progress with the previous deal; level setup's own save
  // replaces it a moment later.
  save();
  for (int k = 0; k < kLetterButtons; ++k) btns[k]->tag = tags[k];
}

void Game::buildSlots() {
  setText(*coinsText, platform::decimal(coins));
  setText(*levelText, platform::decimal(level));

  correctWord = std::u16string(Words::answers[levelIndex]);
  correctWordChar.assign(correctWord.begin(), correctWord.end());
  const std::size_t n = correctWord.size();

  newTxtBtns.assign(n, nullptr);
  correctWordBtns.assign(n, nullptr);
  stars.assign(5, nullptr);
  texts.assign(n, nullptr);
  newBtns.assign(n, nullptr);

  for (std::size_t j = 0; j < n; ++j) {
    Widget& slot = platform::instantiate(*newTextPrefab, *newTextPanel);
    newTxtBtns[j] = &slot;
    slot.tag = slotTag(j);
    newBtns[j] = &slot;
    slot.button->onTap = [this, &slot] { newBtnClick(&slot); };
    texts[j] = &labelOf(slot);
  }
  for (std::size_t j = 0; j < n; ++j) newBtns[j]->name = std::to_string(j);

  for (std::size_t c = 0; c < t.size(); ++c) {
    setText(*t[c], std::u16string(Words::variants[imagePosition + c]));
  }
}

void Game::FillBtnsWithText() {
  buildSlots();

  for (int i = 0; i < kLetterButtons; ++i) {
    setLetter(*btns[i], u"");
    btns[i]->animator->setBool(platform::animation::kButtonAppear, false);
    scheduler_.spawn(startBtnAnim(static_cast<float>(i) * kButtonAppearStep, btns[i]));
  }

  // Each answer letter goes onto a uniformly chosen empty button.
  auto& random = services_.random;
  for (char16_t letter : correctWordChar) {
    for (;;) {
      const int a = random.range(0, kLetterButtons);
      if (letterOf(*btns[a]).empty()) {
        setLetter(*btns[a], std::u16string(1, letter));
        break;
      }
    }
  }
  // Fillers come from the alphabet without its last letter; both numbers are drawn on every
  // try, the button first.
  const int fillerLetters = static_cast<int>(alphabet.size()) - 1;
  for (std::size_t filler = correctWordChar.size(); filler < kLetterButtons; ++filler) {
    for (;;) {
      const int a = random.range(0, kLetterButtons);
      const int f = random.range(0, fillerLetters);
      if (letterOf(*btns[a]).empty()) {
        setLetter(*btns[a], std::u16string(1, alphabetChar[f]));
        break;
      }
    }
  }

  for (int k = 0; k < kLetterButtons; ++k) b[k] = letterOf(*btn[k]);
  services_.prefs.setInt("coins", coins);
  save();
}

platform::Step Game::startBtnAnim(float t, Widget* b) {
  co_await platform::WaitSeconds{t};
  b->animator->setBool(platform::animation::kButtonAppear, true);
}
