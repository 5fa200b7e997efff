// Level completion: the win sequence with its timeline, and the step to the next level.
#include "app/game/game.h"
#include "app/game/saturating.h"
#include "app/game/widgets.h"
#include "app/levels/words.h"
#include "platform/animation_names.h"

using namespace game_widgets;

namespace {
constexpr double kPopStep = 0.1;
constexpr double kStarsDelay = 0.8;
constexpr double kNextButtonDelay = 2.0;
constexpr int kLevelBonus = 5;
}  // namespace

void Game::winDialog() {
  // One win per level: a second run would make a second row and second stars, of which the
  // next-level step would destroy only the newer set.
  if (winCanvas->active) return;

  audioS->playOneShot(correctSound);
  audioS->playOneShot(starsSound);
  startBoardStep(platform::delayedCall(kNextButtonDelay, [this] { setNextButton(); }));
  startBoardStep(platform::delayedCall(kStarsDelay, [this] { createStars(); }));
  winCanvas->active = true;

  for (std::size_t i = 0; i < board_.answer.size(); ++i) {
    Widget& letter = platform::instantiate(*correctTextPrefab, *correctWordPanelPrefab);
    correctWordBtns[i] = &letter;
    setText(*letter.findText(), std::u16string(1, board_.answer[i]));
    startBoardStep(spawnBtns(static_cast<double>(i + 1) * kPopStep, &letter));
  }
}

void Game::createStars() {
  for (int i = 0; i < kStars; ++i) {
    Widget& starObject = platform::instantiate(*star, *starsPanel);
    stars[static_cast<std::size_t>(i)] = &starObject;
    startBoardStep(spawnStars((i + 1) * kPopStep, &starObject));
  }
}

void Game::setNextButton() { nextButton->active = true; }

platform::Step Game::spawnBtns(double time, Widget* letter) { return popIn(time, letter); }

platform::Step Game::spawnStars(double time, Widget* starObject) { return popIn(time, starObject); }

platform::Step Game::popIn(double time, Widget* object) {
  co_await platform::WaitSeconds{time};
  object->findAnimator()->setBool(platform::animation::kAppear, true);
}

void Game::NextButton() {
  playClick();
  if (interstitial->isLoaded()) interstitial->show();

  levelIndex += 1;
  imagePosition += 4;
  coins = saturatingAdd(coins, kLevelBonus);
  level += 1;
  // The bonus is stored before the level it pays for: a step cut between the two keeps it.
  services_.prefs.setInt("coins", coins);

  clearBoard();
  setTags();
  if (level == static_cast<int>(Words::answers.size()) + 1) {
    save();
    finishCanvas->active = true;
    return;
  }
  FillBtnsWithText();
}

void Game::startBoardStep(platform::Step step) {
  boardSteps_.push_back(scheduler_.start(std::move(step)));
}

void Game::clearBoard() {
  // After a long frame (a stalled or hidden app) the next button can come before the last
  // stars pop; its tap destroys them while their steps still wait.
  boardSteps_.clear();
  nextButton->active = false;
  winCanvas->active = false;
  for (auto* group : {&newBtns, &stars, &correctWordBtns}) {
    for (Widget* object : *group) {
      if (object) object->destroy();
    }
    // The destroyed widgets must not be reached again, even when no level setup follows.
    group->clear();
  }
  board_.clear();
  drawBoard();
}
