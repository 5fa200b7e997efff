// Level setup: home tags, the answer slots, the clue words, the deal of the letter buttons.
#include "app/game/game.h"
#include "app/game/widgets.h"
#include "app/levels/words.h"
#include "platform/animation_names.h"
#include "platform/text.h"

using namespace game_widgets;

namespace {
constexpr std::u16string_view kFillerAlphabet = u"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЭЮЯ";
}  // namespace

void Game::setTags() {
  board_.setHomeTags();
  drawBoard();
}

void Game::buildSlots() {
  setText(*coinsText, platform::decimal(coins));
  setText(*levelText, platform::decimal(level));

  board_.startLevel(Words::answers[levelIndex]);
  const std::size_t n = board_.answer.size();
  correctWordBtns.assign(n, nullptr);
  stars.assign(kStars, nullptr);
  newBtns.assign(n, nullptr);
  for (std::size_t j = 0; j < n; ++j) {
    Widget& slot = platform::instantiate(*newTextPrefab, *newTextPanel);
    slot.tag = slotTag(j);
    slot.name = std::to_string(j);
    newBtns[j] = &slot;
  }

  for (std::size_t c = 0; c < t.size(); ++c) {
    setText(*t[c], std::u16string(Words::variants[imagePosition + c]));
  }
}

void Game::FillBtnsWithText() {
  buildSlots();
  for (std::size_t i = 0; i < kLetterButtons; ++i) {
    btn[i]->animator->setBool(platform::animation::kButtonAppear, false);
    startBoardStep(startBtnAnim(static_cast<double>(i) * kButtonAppearStep, btn[i]));
  }
  board_.deal(services_.random, kFillerAlphabet);
  drawBoard();
  // The level before the coins: a progress reset cut between the two keeps the coins.
  save();
  services_.prefs.setInt("coins", coins);
}

platform::Step Game::startBtnAnim(double delay, Widget* b) {
  co_await platform::WaitSeconds{delay};
  b->animator->setBool(platform::animation::kButtonAppear, true);
}
