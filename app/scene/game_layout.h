// The game scene on a wide screen (a desktop window, a phone on its side): the clues and the
// answer slots on the left, the letters and the controls on the right, the top bar across,
// and the bottom middle left free for the banner. The portrait places are the builders' own
// (app/scene/game_scene.cpp); this gives the same widgets their landscape places.
#pragma once

#include "app/scene/screen_placement.h"

namespace scenes {

// The letter tray, upright and on its side: fourteen letters of 88 units square, 16 apart,
// in rows of five centred in the tray's width, so that the tray keeps the clue cards' side
// margins on a phone 360 pixels wide.
inline constexpr float kTrayLetter = 88;
inline constexpr float kTrayGap = 16;
inline constexpr int kTrayRows = 3;
inline constexpr float kTrayHeight = kTrayRows * kTrayLetter + (kTrayRows - 1) * kTrayGap;
// Where letter button `k` (0 to 13) lies in a tray `trayWidth` wide.
platform::Rect trayLetterPlace(int k, float trayWidth);
// The line of the board tools in a tray `trayWidth` wide: across the tray's short last row,
// reaching 16 past its letters and a button's width on each side, so that a tool sits at each
// end of it.
platform::Rect trayToolsLine(float trayWidth);

void placeGameInLandscape(scene_kit::ScreenPlacement& placement, platform::SceneObject& root);

}  // namespace scenes
