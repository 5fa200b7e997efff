// Hints: the help and reward offer panels, the coin hint, and reveal mode.
#include <algorithm>

#include "app/game/game.h"
#include "app/game/widgets.h"
#include "platform/text.h"

using namespace game_widgets;

namespace {
constexpr int kHintPrice = 50;

// Open slots (empty, or holding a placed letter) take taps; revealed ones do not.
bool anyOpen(const std::vector<platform::SceneObject*>& slots) {
  return std::any_of(slots.begin(), slots.end(),
                     [](const platform::SceneObject* slot) { return interactable(*slot); });
}
}  // namespace

void Game::helpButton() {
  playClick();
  helpCanvas->active = true;
}

void Game::helpNoButton() {
  playClick();
  closeWithAnimation(helpCanvas, helpCanvasAnimator);
}

void Game::rewardedVideoButton() {
  if (soundEnabled) playClick();
  rewardedCanvas->active = true;
}

void Game::RewardedNoButton() {
  playClick();
  closeWithAnimation(rewardedCanvas, rewardedCanvasAnimator);
}

void Game::RewardedYYerButton() {
  playClick();
  if (rewardedAd->isLoaded()) rewardedAd->show();
}

void Game::helpYesButton() {
  playClick();
  if (coins < kHintPrice) {
    helpCanvas->active = false;
    rewardedCanvas->active = true;
    return;
  }

  if (anyOpen(newBtns)) {
    int a = 0;
    do {
      a = services_.random.range(0, static_cast<int>(newBtns.size()));
    } while (!interactable(*newBtns[a]));

    const char16_t letter = correctWordChar[a];
    setText(*texts[a], std::u16string(1, letter));
    setInteractable(*newBtns[a], false);

    for (std::size_t k = 0; k < btns.size(); ++k) {
      Widget& letterButton = *btns[k];
      if (letterOf(letterButton) != std::u16string(1, letter)) continue;
      setImage(letterButton, kUsedSprite);
      setInteractable(letterButton, false);
      tags[k] = newBtns[a]->tag;
      letterButton.tag = tags[k];
      for (std::size_t i = 0; i < btn.size(); ++i) tag[i] = btn[i]->tag;
      coins -= kHintPrice;
      services_.prefs.setInt("coins", coins);
      setText(*coinsText, platform::decimal(coins));
      save();
      setLetter(letterButton, u"");
      break;
    }
    checkAnswer(false);
  }
  helpCanvas->active = false;
}

void Game::rewardedVideo() {
  // A restart can bring back a level whose every slot is revealed. Reveal mode there would
  // lock the letters and both hint controls with no open slot left to end it, so the board
  // stays as it is and a letter tap still completes the level.
  if (!anyOpen(newBtns)) {
    rewardedCanvas->active = false;
    return;
  }
  isHelpStarted = true;
  rewardedCanvas->active = false;
  askImage->active = true;
  for (Widget* letterButton : btns) {
    if (!letterOf(*letterButton).empty()) setInteractable(*letterButton, false);
  }
  setInteractable(*helpB, false);
  setInteractable(*adB, false);
}

void Game::revealSlot(Widget* slot) {
  for (Widget* letterButton : btns) {
    if (!letterOf(*letterButton).empty()) setInteractable(*letterButton, true);
  }
  setInteractable(*helpB, true);
  setInteractable(*adB, true);

  const int p = slotPosition(slot);
  const std::u16string letter(1, correctWordChar[p]);
  setText(labelOf(*slot), letter);
  setImage(*slot, kPlainSlotSprite);
  setInteractable(*slot, false);

  for (std::size_t k = 0; k < btns.size(); ++k) {
    Widget& letterButton = *btns[k];
    if (!interactable(letterButton) || letterOf(letterButton) != letter) continue;
    setLetter(letterButton, u"");
    setInteractable(letterButton, false);
    letterButton.image->sprite = {kAvailableSprite};
    tags[k] = slot->tag;
    letterButton.tag = tags[k];
    for (std::size_t i = 0; i < btn.size(); ++i) tag[i] = btn[i]->tag;
    save();
    break;
  }

  askImage->active = false;
  checkAnswer(false);
  isHelpStarted = false;
}
