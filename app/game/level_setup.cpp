// Level setup: home tags, the answer slots, the deal of the letter buttons.
#include "app/game/game.h"
#include "app/game/rules.h"
#include "app/game/widgets.h"
#include "app/levels/words.h"
#include "platform/animation_names.h"

using namespace game_widgets;
using rules::kButtonAppearStep;

namespace {
constexpr std::u16string_view kFillerAlphabet = u"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЭЮЯ";
}  // namespace

void Game::setTags() { board_.setHomeTags(); }

void Game::buildSlots() {
  board_.startLevel(Words::answers[static_cast<std::size_t>(progress_.levelIndex)]);
  const std::size_t n = board_.answer.size();
  newBtns_.assign(n, nullptr);
  for (std::size_t j = 0; j < n; ++j) {
    Widget& slot = platform::instantiate(*w_.newTextPrefab, *w_.newTextPanel);
    slot.tag = slotTag(j);
    slot.name = std::to_string(j);
    newBtns_[j] = &slot;
  }
}

void Game::FillBtnsWithText(int coins) {
  buildSlots();
  for (std::size_t i = 0; i < kLetterButtons; ++i) {
    w_.btn[i]->animator->setBool(platform::animation::kButtonAppear, false);
    startBoardStep(startBtnAnim(static_cast<double>(i) * kButtonAppearStep, w_.btn[i]));
  }
  board_.deal(services_.random, kFillerAlphabet);
  // The level before the coins: a progress reset cut between the two keeps the coins. Every
  // level setup stores them, so a first run's preference file holds the starting coins.
  save();
  setCoins(coins, CoinChange::Quiet);
}

platform::Step Game::startBtnAnim(double delay, Widget* b) {
  co_await platform::WaitSeconds{delay};
  b->animator->setBool(platform::animation::kButtonAppear, true);
}
