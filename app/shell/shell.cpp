// Shell controls around the puzzle: the sound switch and its per-frame hook, the pause, rate
// and Instagram panels, the back control, the progress reset, and the closing animation.
#include "app/game/coins.h"
#include "app/game/game.h"
#include "app/game/saturating.h"
#include "app/game/widgets.h"
#include "build_settings.h"
#include "platform/animation_names.h"
#include "platform/text.h"

using namespace game_widgets;

namespace {
constexpr double kCloseDelay = 0.55;
constexpr int kInstagramBonus = 200;
constexpr int kTitleScene = 0;
}  // namespace

void Game::frameUpdate() {
  // The only place the sound switch reaches the audio.
  const float volume = soundEnabled ? 1.0f : 0.0f;
  audioButton->volume = volume;
  audioS->volume = volume;
}

void Game::soundEnableButton() {
  soundEnabled = !soundEnabled;
  setImage(*soundImageButton, soundEnabled ? kSoundOnSprite : kSoundOffSprite);
}

void Game::openPauseCanvas() { showPanel(pauseCanvas, pauseAnimator); }

void Game::closePauseCanvas() { closeWithAnimation(pauseCanvas, pauseAnimator); }

void Game::rateNo() {
  playClick();
  isRated = 0;
  rateDays = 0;
  closeWithAnimation(rateCanvas, rateAnimator);
  services_.prefs.setInts({{"isRated", 0}, {"ratedDays", 0}});
}

void Game::rateYes() {
  playClick();
  services_.system.openUrl(settings::kStoreUrl);
  rateCanvas->active = false;
  isRated = 1;
  services_.prefs.setInt("isRated", 1);
}

void Game::Insta() { InstaCanvas->active = true; }

void Game::followInsta() {
  services_.system.openUrl(settings::kProfileUrl);
  if (instaFirstTime) {
    coins = saturatingAdd(coins, kInstagramBonus);
    services_.prefs.setInt("coins", coins);
    setText(*coinsText, platform::decimal(coins));
    instaFirstTime = false;
    save();
  }
  InstaCanvas->active = false;
}

void Game::arrowBack() {
  playClick();
  services_.scenes.loadScene(kTitleScene);
}

void Game::openStartOverCanvas() {
  playClick();
  showPanel(startOverCanvas, startOverAnimator);
}

void Game::closeStartOverCanvas() {
  playClick();
  closeWithAnimation(startOverCanvas, startOverAnimator);
}

void Game::closeApp() {
  levelIndex = 0;
  imagePosition = 0;
  coins = kStartingCoins;
  level = 1;

  // The board follows the reset progress: level 1 is dealt afresh on screen, so what the
  // player sees always agrees with the save file. An earned reveal is kept: reveal mode lasts
  // until its slot tap, on whichever level.
  pendingHides_.erase(startOverCanvas);
  startOverCanvas->active = false;
  if (pauseCanvas->active) closeWithAnimation(pauseCanvas, pauseAnimator);
  finishCanvas->active = false;
  // Level setup stores the reset level, then the coins.
  clearBoard();
  setTags();
  FillBtnsWithText();
}

void Game::showPanel(Widget* canvas, platform::Animator* animator) {
  pendingHides_.erase(canvas);
  animator->setBool(platform::animation::kClose, false);
  canvas->active = true;
}

void Game::closeWithAnimation(Widget* canvas, platform::Animator* animator) {
  platform::StepHandle& hide = pendingHides_[canvas];
  if (hide.pending()) return;  // a second close: the first one's hide stands
  animator->setBool(platform::animation::kClose, true);
  hide = scheduler_.start(deactiveSettingCanvas(canvas));
}

platform::Step Game::deactiveSettingCanvas(Widget* canvas) {
  co_await platform::WaitSeconds{kCloseDelay};
  canvas->active = false;
}
