// The widgets of the game scene that Game draws its state onto: filled in by the scene, handed
// to Game once, and read by nothing else.
#pragma once

#include <array>

#include "app/game/board.h"
#include "platform/services.h"
#include "platform/widget.h"

struct GameWidgets {
  using Widget = platform::SceneObject;

  // ---- The board ----------------------------------------------------------------------------
  std::array<Widget*, kLetterButtons> btn{};  // btn1..btn14
  Widget* newTextPanel = nullptr;             // the row the answer slots are made in
  const Widget* newTextPrefab = nullptr;      // one answer slot, its tap bound by the scene
  std::array<Widget*, 4> t{};                 // the clue labels t1..t4
  Widget* askImage = nullptr;                 // the reveal prompt
  Widget* lesson = nullptr;                   // the first game's line over the clues
  std::array<Widget*, kLetterButtons> pointer{};  // on each letter button: the lesson's pointer
  Widget* shuffleB = nullptr;                 // the board tools: shuffle and clear
  Widget* clearB = nullptr;

  // ---- The top bar and the controls ---------------------------------------------------------
  Widget* levelText = nullptr;
  Widget* coinsText = nullptr;
  Widget* coinsChange = nullptr;  // "+5" or "−50" beside the counter for a moment
  Widget* levelTotal = nullptr;   // "/ 107" beside the level number
  Widget* helpB = nullptr;
  Widget* adB = nullptr;

  // ---- The win and finish panels ------------------------------------------------------------
  Widget* winCanvas = nullptr;
  Widget* correctWordPanelPrefab = nullptr;
  const Widget* correctTextPrefab = nullptr;
  Widget* starsPanel = nullptr;
  const Widget* star = nullptr;
  Widget* nextButton = nullptr;
  Widget* finishCanvas = nullptr;
  Widget* finishSolved = nullptr;  // what the player did: the levels solved, the hints used
  Widget* finishHints = nullptr;

  // ---- Dialogs: each panel carries the animator of its closing animation ------------------------
  Widget* helpCanvas = nullptr;
  Widget* rewardedCanvas = nullptr;
  Widget* rateCanvas = nullptr;
  Widget* InstaCanvas = nullptr;
  Widget* pauseCanvas = nullptr;
  Widget* startOverCanvas = nullptr;  // the question before the progress reset
  Widget* soundImageButton = nullptr;
  // On the reward offer: the cover of the watch control while the next ad loads, and the
  // notice that an ad closed early earns nothing.
  Widget* watchLoading = nullptr;
  Widget* rewardNotice = nullptr;

  // ---- Audio --------------------------------------------------------------------------------
  platform::AudioSource* audioS = nullptr;       // the win and wrong-row sounds
  platform::AudioSource* audioButton = nullptr;  // the click
};
