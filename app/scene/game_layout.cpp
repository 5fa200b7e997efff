// Landscape places of the game scene's widgets, in a 1280 x 720 screen. Controls keep the
// portrait sizes (88 units square at least, 16 apart), which stay above a fingertip's 44 x 44
// pixels on a phone 390 pixels high.
#include "app/scene/game_layout.h"

#include <algorithm>
#include <string>

#include "app/game/board.h"

namespace scenes {
namespace {

using platform::Rect;

constexpr float kSide = 600;  // the width of the right-hand side's controls
constexpr float kRight = 660;
constexpr int kLettersPerRow = 5;
constexpr float kControlsHeight = 88;  // the help, advert and Instagram row

void placeTopBar(scene_kit::ScreenPlacement& placement) {
  placement.landscape({{"topBar", {0, 0, 1280, 112}},
                       {"arrowBack", {20, 16, 88, 88}},
                       {"levelCaption", {210, 12, 220, 36}},
                       {"levelText", {210, 44, 120, 56}},
                       {"levelTotal", {312, 52, 120, 44}},
                       {"coinIcon", {1010, 40, 40, 40}},
                       {"coinsText", {1052, 32, 100, 56}},
                       {"coinsChange", {1010, 80, 142, 32}},
                       {"openPauseCanvas", {1172, 16, 88, 88}},
                       {"lesson", {440, 14, 560, 84}}});
}

// Two rows of two clue cards over the answer slots, whose second row ends 16 above the banner's
// top edge.
void placeBoard(scene_kit::ScreenPlacement& placement) {
  placement.landscape(
      {{"clues", {0, 116, 640, 288}}, {"newTextPanel", {0, 412, 640, 2 * kTrayLetter + kTrayGap}}});
  for (int c = 0; c < 4; ++c) {
    const float x = c % 2 == 0 ? 20 : 330;
    const float y = c < 2 ? 0 : 152;
    const std::string n = std::to_string(c + 1);
    placement.landscape({{"clue" + n, {x, y, 290, 136}}, {"t" + n, {14, 8, 262, 120}}});
  }
}

// The reveal prompt, the fourteen letters in rows of five with the board tools, and the help,
// advert and Instagram controls under them, 16 above the banner's top edge.
void placeLetters(scene_kit::ScreenPlacement& placement, platform::SceneObject& root) {
  placement.landscape({{"askImage", {kRight, 112, kSide, 48}},
                       {"letters", {kRight, 168, kSide, kTrayHeight}},
                       {"controls", {kRight, 516, kSide, kControlsHeight}}});
  // The board tools at the two ends of the letters' short last row, 16 from its letters.
  const Rect tools = trayToolsLine(kSide);
  placement.landscape({{"tools", {kRight + tools.x, 168 + tools.y, tools.w, tools.h}},
                       {"shuffleButton", {0, 0, kTrayLetter, kTrayLetter}},
                       {"clearButton", {tools.w - kTrayLetter, 0, kTrayLetter, kTrayLetter}}});
  for (int k = 0; k < static_cast<int>(kLetterButtons); ++k) {
    placement.landscape({{"btn" + std::to_string(k + 1), trayLetterPlace(k, kSide)}});
  }
  // Three controls side by side, their captions filling them.
  const float width = (kSide - 2 * 24) / 3;
  float x = 0;
  for (const char* name : {"helpButton", "rewardedVideoButton", "Insta"}) {
    platform::SceneObject& control = *root.find(name);
    placement.landscape(control, {x, 0, width, kControlsHeight});
    placement.landscape(*control.find("Text"), {0, 0, width, kControlsHeight});
    x += width + 24;
  }
}

// The finish screen: its stars on the left, its card on the right, above the banner's strip.
void placeFinish(scene_kit::ScreenPlacement& placement, platform::SceneObject& root) {
  platform::SceneObject& finish = *root.find("finishCanvas");
  placement.landscape(*finish.find("starLeft"), {110, 300, 100, 100});
  placement.landscape(*finish.find("starMiddle"), {210, 250, 140, 140});
  placement.landscape(*finish.find("starRight"), {350, 300, 100, 100});
  placement.landscape(*finish.find("card"), {620, 50, 600, 540});
}

// The win panel's card high enough to leave the banner's strip free.
void placeWin(scene_kit::ScreenPlacement& placement, platform::SceneObject& root) {
  placement.landscape(*root.find("winCanvas")->find("card"), {310, 24, 660, 580});
}

}  // namespace

Rect trayLetterPlace(int k, float trayWidth) {
  const int row = k / kLettersPerRow;
  const int inRow =
      std::min(kLettersPerRow, static_cast<int>(kLetterButtons) - row * kLettersPerRow);
  const float rowWidth = static_cast<float>(inRow) * (kTrayLetter + kTrayGap) - kTrayGap;
  const float x = (trayWidth - rowWidth) / 2 +
                  static_cast<float>(k % kLettersPerRow) * (kTrayLetter + kTrayGap);
  return {x, static_cast<float>(row) * (kTrayLetter + kTrayGap), kTrayLetter, kTrayLetter};
}

Rect trayToolsLine(float trayWidth) {
  const Rect shortRowStart = trayLetterPlace((kTrayRows - 1) * kLettersPerRow, trayWidth);
  const float x = shortRowStart.x - kTrayGap - kTrayLetter;
  return {x, shortRowStart.y, trayWidth - 2 * x, kTrayLetter};
}

void placeGameInLandscape(scene_kit::ScreenPlacement& placement, platform::SceneObject& root) {
  placeTopBar(placement);
  placeBoard(placement);
  placeLetters(placement, root);
  placeFinish(placement, root);
  placeWin(placement, root);
}

}  // namespace scenes
