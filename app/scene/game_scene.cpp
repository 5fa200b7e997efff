// The game scene (build index 1): every widget, template and panel that Game names, laid out
// in portrait logical coordinates, and the bindings of Game's public handlers.
//
// Top to bottom: the top bar (back, level, coins, pause); the four clue cards; the answer
// slot row; the reveal prompt; fourteen letter buttons in rows of five; the help, advert
// and Instagram controls; room for the banner at the bottom edge. The dialogs, the win panel
// and the finish panel lie above everything and are modal. Every control is at least 88
// units square with 16 between neighbours: a fingertip's 44 x 44 and 8 pixels apart on a
// phone 360 pixels wide. Wide screens move the same widgets (app/scene/game_layout.h).
#include <string>

#include "app/game/game.h"
#include "app/scene/game_layout.h"
#include "app/scene/keys.h"
#include "app/scene/scene_kit.h"
#include "app/scene/scenes.h"
#include "app/scene/screen_reader.h"
#include "app/scene/ui_strings.h"
#include "platform/text.h"

using namespace scene_kit;
namespace pal = scene_kit::palette;

namespace {

using scenes::kTrayGap;
using scenes::kTrayHeight;
using scenes::kTrayLetter;
using scenes::trayLetterPlace;

constexpr float kLettersTop = 774;
constexpr float kControlsTop = kLettersTop + kTrayHeight + kTrayGap;
// A long answer's slots wrap into two rows.
constexpr float kSlotWidth = 88;
constexpr float kSlotHeight = 88;
constexpr float kSlotGap = 16;
constexpr float kCorrectLetterWidth = 62;
constexpr float kCorrectLetterHeight = 76;

// Returns the pause control, which Escape taps.
SceneObject& buildTopBar(SceneObject& root, Game& game) {
  SceneObject& bar = node(root, "topBar", {0, 0, 720, 124});
  button(
      bar, "arrowBack", {20, 24, 88, 88}, "‹", pal::kTeal, [&game] { game.arrowBack(); }, 56);
  label(bar, "levelCaption", {250, 22, 220, 36}, ui::kLevel, 26, pal::kMuted);
  game.levelText = &label(bar, "levelText", {250, 54, 220, 56}, "1", 46, pal::kInk, true);
  image(bar, "coinIcon", {470, 48, 40, 40}, pal::kGold, "Sprites/coin", 20);
  game.coinsText = &label(bar, "coinsText", {512, 40, 100, 56}, "0", 36, pal::kInk, true);
  return button(
      bar, "openPauseCanvas", {612, 24, 88, 88}, "II", pal::kTeal,
      [&game] { game.openPauseCanvas(); }, 34);
}

void buildClues(SceneObject& root, Game& game) {
  SceneObject& clues = node(root, "clues", {0, 136, 720, 376});
  for (int c = 0; c < 4; ++c) {
    const float x = c % 2 == 0 ? 30 : 370;
    const float y = c < 2 ? 0 : 196;
    SceneObject& card = image(clues, "clue" + std::to_string(c + 1), {x, y, 320, 180}, pal::kCard,
                              "Sprites/clueCard", 24);
    game.t[c] =
        &label(card, "t" + std::to_string(c + 1), {22, 10, 276, 160}, "", 38, pal::kInk, true);
  }
}

void buildSlots(SceneObject& root, platform::Scene& scene, Game& game) {
  game.newTextPanel = &node(root, "newTextPanel", {0, 524, 720, 2 * kSlotHeight + kSlotGap});
  game.newTextPanel->layout = platform::Layout::Row;
  game.newTextPanel->spacing = kSlotGap;
  game.newTextPanel->animator.emplace().hiddenUntilAppear = false;  // it shakes at a wrong row

  SceneObject& slot = scene.addPrefab("slot");
  slot.rect = {0, 0, kSlotWidth, kSlotHeight};
  slot.image = platform::ImagePart{{"Sprites/newTex"}, pal::kCard, 14};
  slot.button =
      platform::ButtonPart{true, [&game](SceneObject& tapped) { game.newBtnClick(tapped); }};
  slot.button->fadedWhenLocked = false;  // a revealed letter stays as readable as the others
  SceneObject& text = label(slot, "Text", {0, 0, kSlotWidth, kSlotHeight}, "", 44, pal::kInk, true);
  text.text->tag = "slotLabel";  // matches no letter button's tag
  game.newTextPrefab = &slot;

  game.askImage =
      &label(root, "askImage", {60, 720, 600, 48}, ui::kRevealPrompt, 28, pal::kInk, true);
  game.askImage->active = false;
  // A highlighted strip that pops in and breathes a few times when reveal mode begins.
  game.askImage->image = platform::ImagePart{{}, pal::kGold, 25};
  game.askImage->animator.emplace();
}

void buildLetters(SceneObject& root, Game& game) {
  SceneObject& letters = node(root, "letters", {0, kLettersTop, 720, kTrayHeight});
  for (int k = 0; k < 14; ++k) {
    SceneObject& letter = image(letters, "btn" + std::to_string(k + 1), trayLetterPlace(k, 720),
                                pal::kAccent, "Sprites/buttonBackground1", 18);
    letter.button =
        platform::ButtonPart{true, [&game](SceneObject& tapped) { game.buttonClick(tapped); }};
    letter.animator.emplace();
    label(letter, "Text", {0, 0, kTrayLetter, kTrayLetter}, "", 48, pal::kInkOnDark, true);
    game.btn[k] = &letter;
  }
}

void buildControls(SceneObject& root, Game& game) {
  SceneObject& controls = node(root, "controls", {0, kControlsTop, 720, 90});
  game.helpB = &button(
      controls, "helpButton", {40, 0, 200, 90}, ui::kHelp, pal::kTeal,
      [&game] { game.helpButton(); }, 30);
  game.adB = &button(
      controls, "rewardedVideoButton", {260, 0, 200, 90}, ui::kFreeHint, pal::kGold,
      [&game] { game.rewardedVideoButton(); }, 30, pal::kInk);
  // The Instagram panel promises its bonus only while the bonus is still to be had.
  button(
      controls, "Insta", {480, 0, 200, 90}, ui::kInstagram, pal::kAccentDark,
      [&game] {
        const char* body = game.instaFirstTime ? ui::kInstaBody : ui::kInstaBodyPaid;
        platform::setText(*game.InstaCanvas->find("body"), platform::u16(body));
        game.Insta();
      },
      28);
}

// The reward offer's watch control gets a cover that says the next ad is loading (it lies
// over the control and takes no taps), and the card a notice for an ad closed early.
void buildOfferFeedback(SceneObject& offer, Game& game) {
  SceneObject& card = *offer.find("card");
  SceneObject& watch = *card.find("RewardedYYerButton");
  game.watchLoading =
      &image(watch, "loading", {0, 0, watch.rect.w, watch.rect.h}, pal::kLoadingCover, {}, 18);
  label(*game.watchLoading, "Text", {0, 0, watch.rect.w, watch.rect.h}, ui::kLoading, 24, pal::kInk,
        true);
  game.watchLoading->active = false;
  game.rewardNotice =
      &label(card, "rewardNotice", {20, 212, 500, 74}, ui::kWatchToTheEnd, 24, pal::kNotice, true);
  game.rewardNotice->active = false;
}

void buildDialogs(SceneObject& root, Game& game) {
  game.helpCanvas =
      &questionDialog(root, "helpCanvas", ui::kHelpTitle, ui::kHelpBody,
                      {"helpYesButton", ui::kYes, pal::kTeal, [&game] { game.helpYesButton(); }},
                      {"helpNoButton", ui::kNo, pal::kMuted, [&game] { game.helpNoButton(); }});
  game.helpCanvasAnimator = &*game.helpCanvas->animator;

  game.rewardedCanvas = &questionDialog(
      root, "rewardedCanvas", ui::kRewardTitle, ui::kRewardBody,
      {"RewardedYYerButton", ui::kWatch, pal::kTeal, [&game] { game.RewardedYYerButton(); }},
      {"RewardedNoButton", ui::kNo, pal::kMuted, [&game] { game.RewardedNoButton(); }});
  game.rewardedCanvasAnimator = &*game.rewardedCanvas->animator;
  buildOfferFeedback(*game.rewardedCanvas, game);

  game.rateCanvas =
      &questionDialog(root, "rateCanvas", ui::kRateTitle, ui::kRateBody,
                      {"rateYes", ui::kRateYes, pal::kTeal, [&game] { game.rateYes(); }},
                      {"rateNo", ui::kRateNo, pal::kMuted, [&game] { game.rateNo(); }});
  game.rateAnimator = &*game.rateCanvas->animator;

  // Closing without following is the scene's own control.
  game.InstaCanvas = &questionDialog(
      root, "InstaCanvas", ui::kInstaTitle, ui::kInstaBody,
      {"followInsta", ui::kFollow, pal::kAccentDark, [&game] { game.followInsta(); }},
      {"closeInsta", ui::kClose, pal::kMuted, [&game] { game.InstaCanvas->active = false; }});

  {
    SceneObject* card = nullptr;
    game.pauseCanvas = &dialog(root, "pauseCanvas", {110, 360, 500, 520}, &card);
    game.pauseAnimator = &*game.pauseCanvas->animator;
    label(*card, "title", {20, 30, 460, 60}, ui::kPauseTitle, 44, pal::kInk, true);
    game.soundImageButton = &button(*card, "soundEnableButton", {190, 120, 120, 120}, "",
                                    pal::kTeal, [&game] { game.soundEnableButton(); });
    game.soundImageButton->image->sprite = {"Sprites/volumeyes"};
    button(
        *card, "startOver", {60, 270, 380, 90}, ui::kReset, pal::kAccentDark,
        [&game] { game.openStartOverCanvas(); }, 30);
    button(
        *card, "closePauseCanvas", {60, 385, 380, 90}, ui::kContinue, pal::kTeal,
        [&game] { game.closePauseCanvas(); }, 30);
  }
}

// The win panel: a card over the dimmed board holding the title, the correct-word row, the
// stars and the next button, so that nothing of it lies over the board's own controls. The
// row's letters are a little smaller than the slots so that nine fit inside the card.
void buildWin(SceneObject& root, platform::Scene& scene, Game& game) {
  game.winCanvas = &image(root, "winCanvas", {0, 0, 720, 1280}, pal::kDim);
  game.winCanvas->active = false;
  game.winCanvas->modal = true;
  SceneObject& card = image(*game.winCanvas, "card", {30, 300, 660, 580}, pal::kCard, {}, 28);
  label(card, "title", {0, 34, 660, 84}, ui::kWinTitle, 60, pal::kAccentDark, true);
  game.correctWordPanelPrefab = &node(card, "correctWordPanel", {0, 140, 660, 90});
  game.correctWordPanelPrefab->layout = platform::Layout::Row;
  game.correctWordPanelPrefab->spacing = 6;
  game.starsPanel = &node(card, "starsPanel", {0, 262, 660, 90});
  game.starsPanel->layout = platform::Layout::Row;
  game.starsPanel->spacing = 14;
  game.nextButton = &button(
      card, "NextButton", {170, 420, 320, 100}, ui::kNext, pal::kAccent,
      [&game] { game.NextButton(); }, 40);
  game.nextButton->active = false;

  SceneObject& letter = scene.addPrefab("correctLetter");
  letter.rect = {0, 0, kCorrectLetterWidth, kCorrectLetterHeight};
  letter.image = platform::ImagePart{{"Sprites/correctLetter"}, pal::kTeal, 14};
  letter.animator.emplace();
  label(letter, "Text", {0, 0, kCorrectLetterWidth, kCorrectLetterHeight}, "", 40, pal::kInkOnDark,
        true);
  game.correctTextPrefab = &letter;

  SceneObject& starPrefab = scene.addPrefab("star");
  starPrefab.rect = {0, 0, 80, 80};
  starPrefab.image = platform::ImagePart{{"Sprites/star"}, pal::kGold, 0};
  starPrefab.animator.emplace();
  game.star = &starPrefab;
}

// The finish panel covers the whole screen: after the last level there is no board left to
// show. Its controls lead back to the title screen, or start the game over from level 1 (the
// progress reset, which the panel would otherwise keep out of reach).
void buildFinish(SceneObject& root, Game& game) {
  game.finishCanvas =
      &image(root, "finishCanvas", {0, 0, 720, 1280}, pal::kBackground, "Sprites/background");
  game.finishCanvas->active = false;
  game.finishCanvas->modal = true;
  image(*game.finishCanvas, "starLeft", {190, 300, 100, 100}, pal::kGold, "Sprites/star");
  image(*game.finishCanvas, "starMiddle", {290, 250, 140, 140}, pal::kGold, "Sprites/star");
  image(*game.finishCanvas, "starRight", {430, 300, 100, 100}, pal::kGold, "Sprites/star");
  SceneObject& card = image(*game.finishCanvas, "card", {60, 440, 600, 540}, pal::kCard, {}, 28);
  label(card, "title", {20, 50, 560, 80}, ui::kFinishTitle, 50, pal::kAccentDark, true);
  label(card, "body", {40, 150, 520, 120}, ui::kFinishBody, 34, pal::kInk);
  button(
      card, "finishBack", {120, 290, 360, 96}, ui::kToTitle, pal::kTeal,
      [&game] { game.arrowBack(); }, 34);
  button(
      card, "finishReset", {120, 406, 360, 96}, ui::kReset, pal::kAccentDark,
      [&game] { game.openStartOverCanvas(); }, 30);
}

// The question before the progress reset, asked from the pause panel and the finish panel,
// so it lies above both. Its yes is the reset itself.
void buildStartOver(SceneObject& root, Game& game) {
  game.startOverCanvas = &questionDialog(
      root, "startOverCanvas", ui::kStartOverTitle, ui::kStartOverBody,
      {"closeApp", ui::kYes, pal::kAccentDark, [&game] { game.closeApp(); }},
      {"closeStartOverCanvas", ui::kNo, pal::kMuted, [&game] { game.closeStartOverCanvas(); }});
  game.startOverAnimator = &*game.startOverCanvas->animator;
}

}  // namespace

namespace scenes {

std::unique_ptr<platform::Scene> buildGameScene(double now, platform::Services& services) {
  auto scene = std::make_unique<platform::Scene>(kGame, now);
  SceneObject& root = scene->root();
  Game& game = scene->own<Game>(services, scene->scheduler());

  image(root, "background", {0, 0, 720, 1280}, pal::kBackground, "Sprites/background");
  SceneObject& self = node(root, "Game", {});
  self.audio = std::make_unique<platform::AudioSource>(services.audio, "game");
  SceneObject& buttonAudio = node(root, "buttonAudio", {});
  buttonAudio.audio = std::make_unique<platform::AudioSource>(services.audio, "button",
                                                              platform::AudioClip{"click"});
  game.audioButton = buttonAudio.audio.get();
  game.correctSound = {"correct"};
  game.starsSound = {"stars"};
  game.wrongSound = {"wrong"};

  SceneObject& pauseButton = buildTopBar(root, game);
  buildClues(root, game);
  buildSlots(root, *scene, game);
  buildLetters(root, game);
  buildControls(root, game);
  buildDialogs(root, game);
  buildWin(root, *scene, game);
  buildFinish(root, game);
  buildStartOver(root, game);
  auto& placement = scene->own<ScreenPlacement>(root);
  placeGameInLandscape(placement, root);
  scene->onLayout([&placement](platform::ScreenSize screen) { placement.apply(screen); });

  scene->onStart([&game, &self] {
    game.create(self);
    game.start();
  });
  scene->onFrame([&game] { game.frameUpdate(); });
  const auto wayOut = [](SceneObject* panel, const char* control) {
    return scenes::WayOut{panel, panel->find(control)};
  };
  scene->onKey(scenes::GameKeys{
      game,
      pauseButton,
      *root.find("arrowBack"),
      *root.find("finishBack"),
      {wayOut(game.helpCanvas, "helpNoButton"), wayOut(game.rewardedCanvas, "RewardedNoButton"),
       wayOut(game.rateCanvas, "rateNo"), wayOut(game.InstaCanvas, "closeInsta"),
       wayOut(game.pauseCanvas, "closePauseCanvas"),
       wayOut(game.startOverCanvas, "closeStartOverCanvas")}});
  scenes::speakForGame(*scene, game, services.system);
  return scene;
}

Game* gameOf(platform::Scene& scene) { return scene.controller<Game>(); }

}  // namespace scenes
