// The coin counter's show of a change: the amount beside it for a moment, and the counter
// counting to the new total (at once for a player who asked for less motion).
#include <cstdlib>
#include <string>

#include "app/game/game.h"
#include "app/game/rules.h"
#include "platform/animation_names.h"
#include "platform/text.h"

void Game::showCoinChange(int before) {
  const int change = coins_ - before;
  // U+2212, the minus sign: a hyphen reads as a dash beside a number.
  platform::setText(*w_.coinsChange, (change > 0 ? u"+" : u"\u2212") +
                                         platform::decimal(std::abs(change)));
  w_.coinsChange->active = true;
  w_.coinsChange->animator->setBool(platform::animation::kAppear, false);
  w_.coinsChange->animator->setBool(platform::animation::kAppear, true);
  coinChangeHide_ = scheduler_.start(hideCoinChange());
  if (services_.system.reducedMotion()) {
    coinCount_ = {};
    shownCoins_ = coins_;
    return;
  }
  coinCount_ = scheduler_.start(countCoins());
}

platform::Step Game::countCoins() {
  const int from = shownCoins_;
  for (int step = 1; step <= rules::kCoinCountSteps; ++step) {
    co_await platform::WaitSeconds{rules::kCoinCountStep};
    shownCoins_ = from + static_cast<int>(static_cast<long long>(coins_ - from) * step /
                                          rules::kCoinCountSteps);
    refresh();
  }
}

platform::Step Game::hideCoinChange() {
  co_await platform::WaitSeconds{rules::kCoinChangeShown};
  w_.coinsChange->active = false;
}
