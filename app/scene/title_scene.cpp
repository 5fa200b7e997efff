// The title scene (build index 0): the game's name, the play control, and the share panel
// with its controller. The share bonus lives here, away from the game scene, whose controller
// rewrites the stored coins from its own count.
#include "app/scene/scene_kit.h"
#include "app/scene/scenes.h"
#include "app/scene/ui_strings.h"
#include "app/services/share.h"

using namespace scene_kit;
namespace pal = scene_kit::palette;

namespace {

// The share panel: hidden and modal, a card with a title, a line on the bonus, and the share
// and close controls bound to its controller.
SceneObject& buildSharePanel(SceneObject& root, platform::Scene& scene,
                             platform::Services& services) {
  SceneObject* card = nullptr;
  SceneObject& panel = dialog(root, "sharePanel", {90, 420, 540, 420}, &card);
  Share& share = scene.own<Share>(services, scene.scheduler(), panel);
  label(*card, "title", {20, 30, 500, 60}, ui::kShareTitle, 44, pal::kInk, true);
  label(*card, "body", {30, 110, 480, 140}, ui::kShareBody, 32, pal::kInk);
  button(*card, "ShareText", {40, 290, 215, 90}, ui::kShare, pal::kTeal,
         [&share] { share.ShareText(); }, 32);
  button(*card, "Close", {285, 290, 215, 90}, ui::kClose, pal::kMuted, [&share] { share.Close(); },
         32);
  scene.onFocus([&share](bool focus) { share.OnApplicationFocus(focus); });
  return panel;
}

}  // namespace

namespace scenes {

std::unique_ptr<platform::Scene> buildTitleScene(double now, platform::Services& services) {
  auto scene = std::make_unique<platform::Scene>(kTitle, now);
  SceneObject& root = scene->root();
  image(root, "background", {0, 0, 720, 1280}, pal::kBackground, "Sprites/background");
  label(root, "title", {0, 300, 720, 140}, ui::kGameTitle, 110, pal::kAccentDark, true);
  label(root, "subtitle", {0, 450, 720, 60}, ui::kGameSubtitle, 40, pal::kInk);
  platform::SceneLoader* loader = &services.scenes;
  SceneObject& play = button(root, "play", {180, 640, 360, 120}, ui::kPlay, pal::kAccent,
                             [loader] { loader->loadScene(kGame); }, 52);
  scene->onKey([&play](const platform::KeyPress& key) {
    return key.kind == platform::KeyPress::Kind::Enter ? &play : nullptr;
  });
  SceneObject& openShare =
      button(root, "openShare", {180, 800, 360, 100}, ui::kShare, pal::kTeal, {}, 40);
  // Built after the controls it covers, so that it lies above them.
  SceneObject* panel = &buildSharePanel(root, *scene, services);
  openShare.button->onTap = [panel] { panel->active = true; };
  return scene;
}

}  // namespace scenes
