// The title scene (build index 0): the game's name, the play control and the share control.
#include "app/scene/scene_kit.h"
#include "app/scene/scenes.h"
#include "app/scene/ui_strings.h"

using namespace scene_kit;
namespace pal = scene_kit::palette;

namespace scenes {

std::unique_ptr<platform::Scene> buildTitleScene(double now, platform::Services& services) {
  auto scene = std::make_unique<platform::Scene>(kTitle, now);
  SceneObject& root = scene->root();
  image(root, "background", {0, 0, 720, 1280}, pal::kBackground, "Sprites/background");
  label(root, "title", {0, 300, 720, 140}, ui::kGameTitle, 110, pal::kAccentDark, true);
  label(root, "subtitle", {0, 450, 720, 60}, ui::kGameSubtitle, 40, pal::kInk);
  platform::SceneLoader& loader = services.scenes;
  button(root, "play", {180, 640, 360, 120}, ui::kPlay, pal::kAccent,
         [&loader] { loader.loadScene(kGame); }, 52);
  button(root, "openShare", {180, 800, 360, 100}, ui::kShare, pal::kTeal, [] {}, 40);
  return scene;
}

}  // namespace scenes
