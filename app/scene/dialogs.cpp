// The table of the game scene's dialogs and the contents of their cards.
#include "app/scene/dialogs.h"

#include <string>

#include "app/game/game.h"
#include "app/game/widgets.h"
#include "app/scene/scene_fault.h"
#include "app/scene/scene_kit.h"
#include "app/scene/ui_strings.h"

namespace scenes {
namespace {

using namespace scene_kit;
namespace pal = scene_kit::palette;

// A question: the title, a short body and two buttons side by side, the answer on the left
// and the closer on the right.
void question(DialogCard& d, const char* title, const std::string& body, const char* yesName,
              const char* yesCaption, Color yesFill, void (Game::*yes)()) {
  Game& game = d.game;
  questionCard(d.card, title, body.c_str(),
               {yesName, yesCaption, yesFill, [&game, yes] { (game.*yes)(); }});
  d.closer(kQuestionNo, pal::kMuted, kQuestionButtonText);
}

void helpContent(DialogCard& d) {
  question(d, ui::kHelpTitle, ui::helpBody(), "helpYesButton", ui::kYes, pal::kTeal,
           &Game::helpYesButton);
}

// The reward offer's watch control gets a cover that says the next ad is loading (it lies
// over the control and takes no taps), and the card a notice for an ad closed early.
void offerContent(DialogCard& d) {
  question(d, ui::kRewardTitle, ui::kRewardBody, "RewardedYYerButton", ui::kWatch, pal::kTeal,
           &Game::RewardedYYerButton);
  SceneObject& watch = *d.card.find("RewardedYYerButton");
  GameWidgets& w = d.widgets;
  w.watchLoading =
      &image(watch, "loading", {0, 0, watch.rect.w, watch.rect.h}, pal::kLoadingCover, "", 18);
  label(*w.watchLoading, "Text", {0, 0, watch.rect.w, watch.rect.h}, ui::kLoading, 24, pal::kInk,
        true);
  w.watchLoading->active = false;
  w.rewardNotice = &label(d.card, "rewardNotice", {20, 212, 500, 74}, ui::kWatchToTheEnd, 24,
                          pal::kNotice, true);
  w.rewardNotice->active = false;
}

void rateContent(DialogCard& d) {
  question(d, ui::kRateTitle, ui::kRateBody, "rateYes", ui::kRateYes, pal::kTeal, &Game::rateYes);
}

void instaContent(DialogCard& d) {
  question(d, ui::kInstaTitle, ui::instaBody(), "followInsta", ui::kFollow, pal::kAccentDark,
           &Game::followInsta);
}

// The sound switch, the way to the start-over question, and the closer that continues.
void pauseContent(DialogCard& d) {
  label(d.card, "title", {20, 30, 460, 60}, ui::kPauseTitle, 44, pal::kInk, true);
  Game& game = d.game;
  d.widgets.soundImageButton = &button(d.card, "soundEnableButton", {190, 120, 120, 120}, "",
                                       pal::kTeal, [&game] { game.soundEnableButton(); });
  d.widgets.soundImageButton->image->sprite = {game_widgets::kSoundOnSprite};
  button(d.card, "startOver", {60, 270, 380, 90}, ui::kReset, pal::kAccentDark, {}, 30);
  d.closer({60, 385, 380, 90}, pal::kTeal, 30);
}

// Its yes is the progress reset itself.
void startOverContent(DialogCard& d) {
  question(d, ui::kStartOverTitle, ui::startOverBody(), "closeApp", ui::kYes, pal::kAccentDark,
           &Game::closeApp);
}

}  // namespace

SceneObject& buildDialog(SceneObject& parent, Game& game, GameWidgets& widgets, const Dialog& d) {
  if (d.closer == nullptr || d.close == nullptr) {
    sceneFault("a dialog without a way out", d.panel);
  }
  SceneObject* card = nullptr;
  SceneObject& panel = dialog(parent, d.panel, d.card, &card);
  bool closerPut = false;
  DialogCard parts{*card, game, widgets, [&](Rect rect, Color fill, float size) -> SceneObject& {
                     closerPut = true;
                     return button(
                         *card, d.closer, rect, d.closeCaption, fill,
                         [&game, close = d.close] { (game.*close)(); }, size);
                   }};
  d.content(parts);
  if (!closerPut) sceneFault("a dialog without its closer", d.panel);
  return panel;
}

const std::vector<Dialog>& gameDialogs() {
  static const std::vector<Dialog> all = {
      {"helpCanvas", &GameWidgets::helpCanvas, kQuestionCard, "helpButton", &Game::helpButton,
       "helpNoButton", ui::kNo, &Game::helpNoButton, false, helpContent},
      {"rewardedCanvas", &GameWidgets::rewardedCanvas, kQuestionCard, "rewardedVideoButton",
       &Game::rewardedVideoButton, "RewardedNoButton", ui::kNo, &Game::RewardedNoButton, false,
       offerContent},
      {"InstaCanvas", &GameWidgets::InstaCanvas, kQuestionCard, "Insta", &Game::Insta, "closeInsta",
       ui::kClose, &Game::closeInsta, false, instaContent},
      {"pauseCanvas",
       &GameWidgets::pauseCanvas,
       {110, 360, 500, 520},
       "openPauseCanvas",
       &Game::openPauseCanvas,
       "closePauseCanvas",
       ui::kContinue,
       &Game::closePauseCanvas,
       false,
       pauseContent},
      // The rating prompt opens by itself, at the third start-up, which may fall on the finish
      // panel: it lies above that, to be seen and answered there too.
      {"rateCanvas", &GameWidgets::rateCanvas, kQuestionCard, nullptr, nullptr, "rateNo",
       ui::kRateNo, &Game::rateNo, true, rateContent},
      // Asked from the pause panel and from the finish panel, so it lies above both.
      {"startOverCanvas", &GameWidgets::startOverCanvas, kQuestionCard, "startOver",
       &Game::openStartOverCanvas, "closeStartOverCanvas", ui::kNo, &Game::closeStartOverCanvas,
       true, startOverContent},
  };
  return all;
}

}  // namespace scenes
