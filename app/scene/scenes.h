// The app's scenes by build index: 0 is the title screen, 1 the game.
#pragma once

#include <cstddef>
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
// The answer slot at 0-based position j of the level on a game scene, or nothing.
platform::SceneObject* slotOf(platform::Scene& scene, std::size_t j);

}  // namespace scenes
