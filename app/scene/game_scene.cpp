// The game scene (build index 1): every widget, template and panel that Game names, laid out
// in portrait logical coordinates, and the bindings of Game's public handlers.
//
// Top to bottom: the top bar (back, level, coins, pause); the four clue cards; the answer
// slot row; the reveal prompt; fourteen letter buttons in rows of five, the shuffle and clear
// tools at the two ends of the short last row; the help, advert and Instagram controls; room
// for the banner at the bottom edge. The dialogs, the win panel and the finish panel lie above
// everything and are modal. Every control is at least 88 units square with 16 between
// neighbours and between it and the banner: a fingertip's 44 x 44 and 8 pixels apart on a
// phone 360 pixels wide. Wide screens move the same widgets (app/scene/game_layout.h).
#include <string>
#include <vector>

#include "app/game/game.h"
#include "app/game/widgets.h"
#include "app/scene/dialogs.h"
#include "app/scene/game_layout.h"
#include "app/scene/keys.h"
#include "app/scene/scene_fault.h"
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
using scenes::trayToolsLine;

constexpr float kLettersTop = 764;
constexpr float kControlsTop = kLettersTop + kTrayHeight + kTrayGap;
// The help, advert and Instagram row, which ends 16 above the banner's strip (100 high).
constexpr float kControlsHeight = 88;
// A long answer's slots wrap into two rows.
constexpr float kSlotWidth = 88;
constexpr float kSlotHeight = 88;
constexpr float kSlotGap = 16;
constexpr float kCorrectLetterWidth = 62;
constexpr float kCorrectLetterHeight = 76;

// Returns the pause control, which Escape taps.
SceneObject& buildTopBar(SceneObject& root, Game& game, GameWidgets& w) {
  SceneObject& bar = node(root, "topBar", {0, 0, 720, 116});
  button(
      bar, "arrowBack", {20, 16, 88, 88}, "‹", pal::kTeal, [&game] { game.arrowBack(); }, 56);
  label(bar, "levelCaption", {250, 14, 220, 36}, ui::kLevel, 26, pal::kMuted);
  // The level number, and beside it how many levels there are.
  w.levelText = &label(bar, "levelText", {250, 46, 120, 56}, "1", 46, pal::kInk, true);
  w.levelTotal = &label(bar, "levelTotal", {352, 54, 120, 44}, "", 30, pal::kMuted, true);
  image(bar, "coinIcon", {470, 40, 40, 40}, pal::kGold, "Sprites/coin", 20);
  w.coinsText = &label(bar, "coinsText", {512, 32, 100, 56}, "0", 36, pal::kInk, true);
  w.coinsChange = &label(bar, "coinsChange", {470, 86, 142, 30}, "", 26, pal::kAccentDark, true);
  w.coinsChange->active = false;
  w.coinsChange->animator.emplace();
  // It opens the pause dialog, whose row gives its tap.
  return button(bar, "openPauseCanvas", {612, 16, 88, 88}, "II", pal::kTeal, {}, 34);
}

// The first game's lesson: a line, and on each letter button a pointer the lesson shows on the
// button of the answer's next letter. The line lies over the letters, under level 1's one row
// of answer slots, where reveal mode's prompt shows (the line steps aside for it); on a wide
// screen it lies in the top bar. It is read after the clues' words.
void buildLessonLine(SceneObject& root, GameWidgets& w) {
  w.lesson = &label(root, "lesson", {16, 668, 688, 84}, ui::lesson().c_str(), 24, pal::kInk);
  w.lesson->image = platform::ImagePart{{}, pal::kGold, 20};
  w.lesson->active = false;
}

void buildLessonPointers(GameWidgets& w) {
  for (std::size_t k = 0; k < kLetterButtons; ++k) {
    SceneObject& pointer = image(*w.btn[k], "pointer", {52, 52, 44, 44}, pal::kGold, "", 22);
    label(pointer, "Text", {0, 0, 44, 44}, ui::kLessonPointer, 30, pal::kInk, true);
    pointer.active = false;
    w.pointer[k] = &pointer;
  }
}

void buildClues(SceneObject& root, GameWidgets& w) {
  SceneObject& clues = node(root, "clues", {0, 128, 720, 376});
  for (int c = 0; c < 4; ++c) {
    const float x = c % 2 == 0 ? 30 : 370;
    const float y = c < 2 ? 0 : 196;
    SceneObject& card = image(clues, ("clue" + std::to_string(c + 1)).c_str(), {x, y, 320, 180},
                              pal::kCard, "Sprites/clueCard", 24);
    w.t[static_cast<std::size_t>(c)] = &label(card, ("t" + std::to_string(c + 1)).c_str(),
                                              {22, 10, 276, 160}, "", 38, pal::kInk, true);
  }
}

void buildSlots(SceneObject& root, platform::Scene& scene, Game& game, GameWidgets& w) {
  w.newTextPanel = &node(root, "newTextPanel", {0, 516, 720, 2 * kSlotHeight + kSlotGap});
  w.newTextPanel->layout = platform::Layout::Row;
  w.newTextPanel->spacing = kSlotGap;
  w.newTextPanel->animator.emplace().hiddenUntilAppear = false;  // it shakes at a wrong row

  SceneObject& slot = scene.addPrefab("slot");
  slot.rect = {0, 0, kSlotWidth, kSlotHeight};
  slot.image = platform::ImagePart{{"Sprites/newTex"}, pal::kCard, 14};
  slot.button =
      platform::ButtonPart{true, [&game](SceneObject& tapped) { game.newBtnClick(tapped); }};
  slot.button->fadedWhenLocked = false;  // a revealed letter stays as readable as the others
  SceneObject& text = label(slot, "Text", {0, 0, kSlotWidth, kSlotHeight}, "", 44, pal::kInk, true);
  text.text->tag = game_widgets::kEmptySlotTag;
  w.newTextPrefab = &slot;

  w.askImage = &label(root, "askImage", {60, 712, 600, 48}, ui::kRevealPrompt, 28, pal::kInk, true);
  w.askImage->active = false;
  // A highlighted strip that pops in and breathes a few times when reveal mode begins.
  w.askImage->image = platform::ImagePart{{}, pal::kGold, 25};
  w.askImage->animator.emplace();
}

void buildLetters(SceneObject& root, Game& game, GameWidgets& w) {
  SceneObject& letters = node(root, "letters", {0, kLettersTop, 720, kTrayHeight});
  for (int k = 0; k < static_cast<int>(kLetterButtons); ++k) {
    SceneObject& letter =
        image(letters, ("btn" + std::to_string(k + 1)).c_str(), trayLetterPlace(k, 720),
              pal::kAccent, "Sprites/buttonBackground1", 18);
    letter.button =
        platform::ButtonPart{true, [&game](SceneObject& tapped) { game.buttonClick(tapped); }};
    letter.animator.emplace();
    label(letter, "Text", {0, 0, kTrayLetter, kTrayLetter}, "", 48, pal::kInkOnDark, true);
    w.btn[static_cast<std::size_t>(k)] = &letter;
  }
}

// The board tools at the two ends of the letters' short last row: icons, named for a screen
// reader.
void buildTools(SceneObject& root, Game& game, GameWidgets& w) {
  const platform::Rect line = trayToolsLine(720);
  SceneObject& tools = node(root, "tools", {line.x, kLettersTop + line.y, line.w, line.h});
  const auto tool = [&](const char* name, float x, const char* glyph, const char* spoken,
                        void (Game::*tap)()) {
    SceneObject& control = button(
        tools, name, {x, 0, kTrayLetter, kTrayLetter}, glyph, pal::kTeal,
        [&game, tap] { (game.*tap)(); }, 46);
    control.accessibleName = platform::u16(spoken);
    return &control;
  };
  w.shuffleB = tool("shuffleButton", 0, ui::kShuffleGlyph, ui::kShuffleName, &Game::shuffleButton);
  w.clearB = tool("clearButton", line.w - kTrayLetter, ui::kClearGlyph, ui::kClearName,
                  &Game::clearButton);
}

void buildControls(SceneObject& root, GameWidgets& w) {
  SceneObject& controls = node(root, "controls", {0, kControlsTop, 720, kControlsHeight});
  // These three open dialogs: their taps come from the dialog table.
  const auto place = [](float x) { return platform::Rect{x, 0, 200, kControlsHeight}; };
  w.helpB = &button(controls, "helpButton", place(40), ui::kHelp, pal::kTeal, {}, 30);
  w.adB = &button(controls, "rewardedVideoButton", place(260), ui::kFreeHint, pal::kGold, {}, 30,
                  pal::kInk);
  button(controls, "Insta", place(480), ui::kInstagram, pal::kAccentDark, {}, 28);
}

// The dialogs of one layer, each from its row.
void buildDialogs(SceneObject& root, Game& game, GameWidgets& w, bool overFinish) {
  for (const scenes::Dialog& d : scenes::gameDialogs()) {
    if (d.overFinish == overFinish) w.*d.widget = &scenes::buildDialog(root, game, w, d);
  }
}

// Every dialog's opener, wherever it lies, taps the dialog's open handler.
void bindOpeners(SceneObject& root, Game& game) {
  for (const scenes::Dialog& d : scenes::gameDialogs()) {
    if (d.opener == nullptr) continue;
    SceneObject* opener = root.find(d.opener);
    if (opener == nullptr || !opener->button) {
      scenes::sceneFault("no button for the opener of a dialog", d.opener);
    }
    opener->button->onTap = [&game, open = d.open](SceneObject&) { (game.*open)(); };
  }
}

// The win panel: a card over the dimmed board holding the title, the correct-word row, the
// stars and the next button, so that nothing of it lies over the board's own controls. The
// row's letters are a little smaller than the slots so that nine fit inside the card.
void buildWin(SceneObject& root, platform::Scene& scene, Game& game, GameWidgets& w) {
  w.winCanvas = &image(root, "winCanvas", {0, 0, 720, 1280}, pal::kDim);
  w.winCanvas->active = false;
  w.winCanvas->modal = true;
  SceneObject& card = image(*w.winCanvas, "card", {30, 350, 660, 580}, pal::kCard, "", 28);
  label(card, "title", {0, 34, 660, 84}, ui::kWinTitle, 60, pal::kAccentDark, true);
  w.correctWordPanelPrefab = &node(card, "correctWordPanel", {0, 140, 660, 90});
  w.correctWordPanelPrefab->layout = platform::Layout::Row;
  w.correctWordPanelPrefab->spacing = 6;
  w.starsPanel = &node(card, "starsPanel", {0, 262, 660, 90});
  w.starsPanel->layout = platform::Layout::Row;
  w.starsPanel->spacing = 14;
  // The coins the next button pays.
  label(card, "winReward", {230, 356, 120, 56}, ui::winReward().c_str(), 40, pal::kAccentDark,
        true);
  image(card, "winRewardCoin", {350, 364, 40, 40}, pal::kGold, "Sprites/coin", 20);
  w.nextButton = &button(
      card, "NextButton", {170, 420, 320, 100}, ui::kNext, pal::kAccent,
      [&game] { game.NextButton(); }, 40);
  w.nextButton->active = false;

  SceneObject& letter = scene.addPrefab("correctLetter");
  letter.rect = {0, 0, kCorrectLetterWidth, kCorrectLetterHeight};
  letter.image = platform::ImagePart{{"Sprites/correctLetter"}, pal::kTeal, 14};
  letter.animator.emplace();
  label(letter, "Text", {0, 0, kCorrectLetterWidth, kCorrectLetterHeight}, "", 40, pal::kInkOnDark,
        true);
  w.correctTextPrefab = &letter;

  SceneObject& starPrefab = scene.addPrefab("star");
  starPrefab.rect = {0, 0, 80, 80};
  starPrefab.image = platform::ImagePart{{"Sprites/star"}, pal::kGold, 0};
  starPrefab.animator.emplace();
  w.star = &starPrefab;
}

// The finish panel covers the whole screen: after the last level there is no board left to
// show. Its controls lead back to the title screen, or start the game over from level 1 (the
// progress reset, which the panel would otherwise keep out of reach).
void buildFinish(SceneObject& root, Game& game, GameWidgets& w) {
  // Its card says what the player did: the levels solved and the hints used.
  w.finishCanvas =
      &image(root, "finishCanvas", {0, 0, 720, 1280}, pal::kBackground, "Sprites/background");
  w.finishCanvas->active = false;
  w.finishCanvas->modal = true;
  image(*w.finishCanvas, "starLeft", {190, 300, 100, 100}, pal::kGold, "Sprites/star");
  image(*w.finishCanvas, "starMiddle", {290, 250, 140, 140}, pal::kGold, "Sprites/star");
  image(*w.finishCanvas, "starRight", {430, 300, 100, 100}, pal::kGold, "Sprites/star");
  SceneObject& card = image(*w.finishCanvas, "card", {60, 440, 600, 540}, pal::kCard, "", 28);
  label(card, "title", {20, 50, 560, 80}, ui::kFinishTitle, 50, pal::kAccentDark, true);
  label(card, "body", {40, 126, 520, 90}, ui::kFinishBody, 34, pal::kInk);
  w.finishSolved = &label(card, "finishSolved", {40, 214, 520, 32}, "", 26, pal::kInk);
  w.finishHints = &label(card, "finishHints", {40, 248, 520, 32}, "", 26, pal::kInk);
  button(
      card, "finishBack", {120, 290, 360, 96}, ui::kToTitle, pal::kTeal,
      [&game] { game.arrowBack(); }, 34);
  button(
      card, "finishReset", {120, 406, 360, 96}, ui::kReset, pal::kAccentDark,
      [&game] { game.openStartOverCanvas(); }, 30);
}

}  // namespace

namespace scenes {

std::unique_ptr<platform::Scene> buildGameScene(double now, platform::Services& services) {
  auto scene = std::make_unique<platform::Scene>(kGame, now);
  SceneObject& root = scene->root();
  Game& game = scene->own<Game>(services, scene->scheduler());

  image(root, "background", {0, 0, 720, 1280}, pal::kBackground, "Sprites/background");
  GameWidgets w;
  SceneObject& self = node(root, "Game", {});
  self.audio = std::make_unique<platform::AudioSource>(services.audio, "game");
  w.audioS = self.audio.get();
  SceneObject& buttonAudio = node(root, "buttonAudio", {});
  buttonAudio.audio = std::make_unique<platform::AudioSource>(services.audio, "button",
                                                              platform::AudioClip{"click"});
  w.audioButton = buttonAudio.audio.get();

  SceneObject& pauseButton = buildTopBar(root, game, w);
  buildClues(root, w);
  buildLessonLine(root, w);
  buildSlots(root, *scene, game, w);
  buildTools(root, game, w);
  buildLetters(root, game, w);
  buildControls(root, w);
  buildLessonPointers(w);
  buildDialogs(root, game, w, false);
  buildWin(root, *scene, game, w);
  buildFinish(root, game, w);
  buildDialogs(root, game, w, true);
  bindOpeners(root, game);
  auto& placement = scene->own<ScreenPlacement>(root);
  placeGameInLandscape(placement, root);
  scene->onLayout([&placement](platform::ScreenSize screen) { placement.apply(screen); });

  scene->onStart([&game, w] {
    game.create(w);
    game.start();
  });
  scene->onFrame([&game] { game.frameUpdate(); });
  std::vector<scenes::WayOut> wayOuts;
  for (const scenes::Dialog& d : scenes::gameDialogs()) {
    wayOuts.push_back({w.*d.widget, (w.*d.widget)->find(d.closer)});
  }
  scene->onKey(scenes::GameKeys{game, w.btn, *w.newTextPanel, *w.nextButton, *w.finishCanvas,
                                pauseButton, *root.find("arrowBack"), *root.find("finishBack"),
                                std::move(wayOuts)});
  scenes::speakForGame(*scene, game, services.system);
  return scene;
}

Game* gameOf(platform::Scene& scene) { return scene.controller<Game>(); }

platform::SceneObject* slotOf(platform::Scene& scene, std::size_t j) {
  platform::SceneObject* row = scene.root().find("newTextPanel");
  if (row == nullptr || j >= row->children().size()) return nullptr;
  return row->children()[j].get();
}

}  // namespace scenes
