// Level completion: the win sequence with its timeline, and the step to the next level.
#include "app/game/game.h"
#include "app/game/levels_solved.h"
#include "app/game/player_stats.h"
#include "app/game/rules.h"
#include "app/game/saturating.h"
#include "app/game/widgets.h"
#include "app/levels/words.h"
#include "platform/animation_names.h"

using namespace game_widgets;

using namespace rules;

namespace {
const platform::AudioClip kCorrectSound{"correct"};
const platform::AudioClip kStarsSound{"stars"};
}  // namespace

void Game::winDialog() {
  // One win per level: a second run would make a second row and second stars, of which the
  // next-level step would destroy only the newer set.
  if (won_) return;

  w_.audioS->playOneShot(kCorrectSound);
  w_.audioS->playOneShot(kStarsSound);
  startBoardStep(platform::delayedCall(kNextButtonDelay, [this] { setNextButton(); }));
  startBoardStep(platform::delayedCall(kStarsDelay, [this] { createStars(); }));
  won_ = true;
  lesson_ = {};

  correctWordBtns_.assign(board_.answer.size(), nullptr);
  for (std::size_t i = 0; i < board_.answer.size(); ++i) {
    Widget& letter = platform::instantiate(*w_.correctTextPrefab, *w_.correctWordPanelPrefab);
    correctWordBtns_[i] = &letter;
    setText(*letter.findText(), std::u16string(1, board_.answer[i]));
    startBoardStep(spawnBtns(static_cast<double>(i + 1) * kPopStep, &letter));
  }
}

void Game::createStars() {
  stars_.assign(kStars, nullptr);
  for (int i = 0; i < kStars; ++i) {
    Widget& starObject = platform::instantiate(*w_.star, *w_.starsPanel);
    stars_[static_cast<std::size_t>(i)] = &starObject;
    startBoardStep(spawnStars((i + 1) * kPopStep, &starObject));
  }
}

// The win row, the stars and the next button are the win timeline's: its steps show them.
void Game::setNextButton() { w_.nextButton->active = true; }

platform::Step Game::spawnBtns(double time, Widget* letter) { return popIn(time, letter); }

platform::Step Game::spawnStars(double time, Widget* starObject) { return popIn(time, starObject); }

platform::Step Game::popIn(double time, Widget* object) {
  co_await platform::WaitSeconds{time};
  object->findAnimator()->setBool(platform::animation::kAppear, true);
}

void Game::NextButton() {
  playClick();
  const StoredInt solved = oneMore(services_.prefs, kLevelsSolvedKey);
  services_.ads.reportLevelsSolved(solved.second);
  if (interstitial_->isLoaded()) interstitial_->show();

  progress_.levelIndex += 1;
  // The bonus is stored before the level it pays for: a step cut between the two keeps it. The
  // count of levels solved goes with it.
  setCoins(saturatingAdd(coins_, kLevelBonus), CoinChange::Shown, {solved});

  clearBoard();
  setTags();
  if (finished()) {
    save();
    refresh();
  } else {
    FillBtnsWithText(coins_);  // draws the new level
  }
}

void Game::startBoardStep(platform::Step step) {
  boardSteps_.push_back(scheduler_.start(std::move(step)));
}

void Game::clearBoard() {
  // After a long frame (a stalled or hidden app) the next button can come before the last
  // stars pop; its tap destroys them while their steps still wait.
  boardSteps_.clear();
  w_.nextButton->active = false;
  won_ = false;
  for (auto* group : {&newBtns_, &stars_, &correctWordBtns_}) {
    for (Widget* object : *group) {
      if (object) object->destroy();
    }
    // The destroyed widgets must not be reached again, even when no level setup follows.
    group->clear();
  }
  board_.clear();
}
