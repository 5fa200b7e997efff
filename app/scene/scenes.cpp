// Scene lookup by build index.
#include "app/scene/scenes.h"

namespace scenes {

std::unique_ptr<platform::Scene> build(int buildIndex, double now, platform::Services& services) {
  return buildIndex == kGame ? buildGameScene(now, services) : buildTitleScene(now, services);
}

}  // namespace scenes
