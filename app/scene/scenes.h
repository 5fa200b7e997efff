// The app's scenes by build index: 0 is the title screen, 1 the game.
#pragma once

#include <memory>

#include "platform/engine.h"

class Game;

namespace scenes {

inline constexpr int kTitle = 0;
inline constexpr int kGame = 1;

std::unique_ptr<platform::Scene> build(int buildIndex, double now, platform::Services& services);

std::unique_ptr<platform::Scene> buildTitleScene(double now, platform::Services& services);
std::unique_ptr<platform::Scene> buildGameScene(double now, platform::Services& services);

// The controller of a game scene built by buildGameScene (the scene's first controller).
Game* gameOf(platform::Scene& scene);

}  // namespace scenes
