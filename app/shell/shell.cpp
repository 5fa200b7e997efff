// Shell controls around the puzzle: the sound switch and its per-frame hook, the pause, rate
// and Instagram panels, the back control, the progress reset, and the closing animation.
#include "app/game/game.h"

#include <algorithm>

#include "app/game/rules.h"
#include "app/game/saturating.h"
#include "build_settings.h"
#include "platform/animation_names.h"

namespace {
constexpr int kTitleScene = 0;
}  // namespace

void Game::frameUpdate() {
  // Once a frame the sound switch reaches both sources; a tap's own sounds set their source's
  // volume first, since they play before the next frame.
  const float volume = modes_.soundEnabled ? 1.0f : 0.0f;
  w_.audioButton->volume = volume;
  w_.audioS->volume = volume;
}

void Game::soundEnableButton() {
  modes_.soundEnabled = !modes_.soundEnabled;
  refresh();
}

void Game::openPauseCanvas() { showPanel(w_.pauseCanvas); }

void Game::closePauseCanvas() { closeWithAnimation(w_.pauseCanvas); }

void Game::rateNo() {
  playClick();
  closeWithAnimation(w_.rateCanvas);
  services_.prefs.setInts({{"isRated", 0}, {"ratedDays", 0}});
}

void Game::rateYes() {
  playClick();
  services_.system.openUrl(settings::kStoreUrl);
  w_.rateCanvas->active = false;
  services_.prefs.setInt("isRated", 1);
}

void Game::Insta() { w_.InstaCanvas->active = true; }

void Game::closeInsta() { w_.InstaCanvas->active = false; }

void Game::followInsta() {
  services_.system.openUrl(settings::kProfileUrl);
  if (progress_.instaFirstTime) {
    progress_.instaFirstTime = false;
    setCoins(saturatingAdd(coins_, rules::kInstagramBonus), CoinChange::Shown);
    save();
  }
  w_.InstaCanvas->active = false;
}

void Game::arrowBack() {
  playClick();
  services_.scenes.loadScene(kTitleScene);
}

void Game::openStartOverCanvas() {
  playClick();
  showPanel(w_.startOverCanvas);
}

void Game::closeStartOverCanvas() {
  playClick();
  closeWithAnimation(w_.startOverCanvas);
}

void Game::closeApp() {
  progress_.levelIndex = 0;

  // The board follows the reset progress: level 1 is dealt afresh on screen, so what the
  // player sees always agrees with the save file. An earned reveal is kept: reveal mode lasts
  // until its slot tap, on whichever level.
  dropHide(w_.startOverCanvas);
  w_.startOverCanvas->active = false;
  if (w_.pauseCanvas->active) closeWithAnimation(w_.pauseCanvas);
  // Level setup stores the reset level, then the coins.
  clearBoard();
  setTags();
  FillBtnsWithText(rules::kStartingCoins);
}

std::vector<Game::PendingHide>::iterator Game::pendingHideOf(Widget* canvas) {
  return std::find_if(pendingHides_.begin(), pendingHides_.end(),
                      [canvas](const PendingHide& p) { return p.panel == canvas; });
}

void Game::dropHide(Widget* canvas) {
  const auto pending = pendingHideOf(canvas);
  if (pending != pendingHides_.end()) pendingHides_.erase(pending);
}

void Game::showPanel(Widget* canvas) {
  dropHide(canvas);
  canvas->animator->setBool(platform::animation::kClose, false);
  canvas->active = true;
}

void Game::closeWithAnimation(Widget* canvas) {
  const auto pending = pendingHideOf(canvas);
  if (pending != pendingHides_.end() && pending->hide.pending()) {
    return;  // a second close: the first one's hide stands
  }
  canvas->animator->setBool(platform::animation::kClose, true);
  platform::StepHandle hide = scheduler_.start(deactiveSettingCanvas(canvas));
  if (pending != pendingHides_.end()) {
    pending->hide = std::move(hide);
  } else {
    pendingHides_.push_back({canvas, std::move(hide)});
  }
}

platform::Step Game::deactiveSettingCanvas(Widget* canvas) {
  co_await platform::WaitSeconds{rules::kCloseDelay};
  canvas->active = false;
}
