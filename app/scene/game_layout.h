// The game scene on a wide screen (a desktop window, a phone on its side): the clues and the
// answer slots on the left, the letters and the controls on the right, the top bar across,
// and the bottom middle left free for the banner. The portrait places are the builders' own
// (app/scene/game_scene.cpp); this gives the same widgets their landscape places.
#pragma once

#include "app/scene/screen_placement.h"

namespace scenes {

void placeGameInLandscape(scene_kit::ScreenPlacement& placement, platform::SceneObject& root);

}  // namespace scenes
