// Level completion: the win sequence with its timeline, and the step to the next level.
#include "app/game/game.h"
#include "app/game/saturating.h"
#include "app/game/widgets.h"
#include "app/levels/words.h"
#include "platform/animation_names.h"

using namespace game_widgets;

namespace {
constexpr float kPopStep = 0.1f;
constexpr float kStarsDelay = 0.8f;
constexpr float kNextButtonDelay = 2.0f;
constexpr int kLevelBonus = 5;
}  // namespace

void Game::winDialog() {
  // One win per level: a second run would make a second row and second stars, of which the
  // next-level step would destroy only the newer set.
  if (winCanvas->active) return;

  audioS->playOneShot(correctSound);
  audioS->playOneShot(starsSound);
  scheduler_.invoke(kNextButtonDelay, [this] { setNextButton(); });
  scheduler_.invoke(kStarsDelay, [this] { createStars(); });
  winCanvas->active = true;

  float d = kPopStep;
  for (std::size_t i = 0; i < board_.answer.size(); ++i) {
    Widget& letter = platform::instantiate(*correctTextPrefab, *correctWordPanelPrefab);
    correctWordBtns[i] = &letter;
    setText(*letter.findText(), std::u16string(1, board_.answer[i]));
    scheduler_.spawn(spawnBtns(d, &letter));
    d += kPopStep;
  }
}

void Game::createStars() {
  float d = kPopStep;
  for (int i = 0; i < kStars; ++i) {
    Widget& starObject = platform::instantiate(*star, *starsPanel);
    stars[static_cast<std::size_t>(i)] = &starObject;
    scheduler_.spawn(spawnStars(d, &starObject));
    d += kPopStep;
  }
}

void Game::setNextButton() { nextButton->active = true; }

platform::Step Game::spawnBtns(float time, Widget* letter) {
  return popIn(time, letter, boardsCleared_);
}

platform::Step Game::spawnStars(float time, Widget* starObject) {
  return popIn(time, starObject, boardsCleared_);
}

platform::Step Game::popIn(float time, Widget* object, unsigned board) {
  // After a long frame (a stalled or hidden app) the next button can come before the last
  // stars pop, and a tap on it destroys them while their steps still wait. `board` is the
  // count when the step was made: a step first runs on the next frame, perhaps after the tap.
  co_await platform::WaitSeconds{time};
  if (board == boardsCleared_) {
    object->findAnimator()->setBool(platform::animation::kAppear, true);
  }
}

void Game::NextButton() {
  playClick();
  if (interstitial->isLoaded()) interstitial->show();

  levelIndex += 1;
  imagePosition += 4;
  coins = saturatingAdd(coins, kLevelBonus);
  level += 1;
  services_.prefs.setInt("coins", coins);

  clearBoard();
  setTags();
  if (level == static_cast<int>(Words::answers.size()) + 1) {
    finishCanvas->active = true;
    return;
  }
  FillBtnsWithText();
}

void Game::clearBoard() {
  ++boardsCleared_;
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
