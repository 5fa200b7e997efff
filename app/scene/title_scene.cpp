// The title scene (build index 0): the game's name, the play control, and the share panel
// with its controller. The share bonus lives here, away from the game scene, whose controller
// rewrites the stored coins from its own count.
#include <algorithm>
#include <string>

#include "app/scene/scene_kit.h"
#include "app/scene/scenes.h"
#include "app/scene/ui_strings.h"
#include "app/services/share.h"
#include "platform/text.h"

using namespace scene_kit;
namespace pal = scene_kit::palette;

namespace {

constexpr float kTile = 124;
constexpr float kTileGap = 14;
constexpr float kTitleTop = 230;

// The game's name as letter tiles like the board's, one row per word; they pop in when the
// scene starts.
void buildTitleTiles(SceneObject& root, platform::Scene& scene) {
  const std::u16string title = platform::u16(ui::kGameTitle);
  SceneObject& tiles = node(root, "title", {0, kTitleTop, 720, 2 * kTile + kTileGap});
  float y = 0;
  std::size_t begin = 0;
  while (begin <= title.size()) {
    const std::size_t end = std::min(title.find(u' ', begin), title.size());
    SceneObject& row = node(tiles, "word", {0, y, 720, kTile});
    row.layout = platform::Layout::Row;
    row.spacing = kTileGap;
    for (std::size_t i = begin; i < end; ++i) {
      SceneObject& tile = image(row, "tile", {0, 0, kTile, kTile}, pal::kAccent,
                                "Sprites/buttonBackground1", 22);
      tile.animator.emplace();
      label(tile, "Text", {0, 0, kTile, kTile}, platform::toUtf8(title.substr(i, 1)).c_str(), 72,
            pal::kInkOnDark, true);
      platform::Animator* animator = &*tile.animator;
      scene.onStart([animator] { animator->setBool("start", true); });
    }
    y += kTile + kTileGap;
    begin = end + 1;
  }
}

// The share panel: hidden and modal, a card with a title, a line on the bonus, and the share
// and close controls bound to its controller, which lives on the panel.
SceneObject& buildSharePanel(SceneObject& root, platform::Scene& scene,
                             platform::Services& services) {
  SceneObject& panel = questionDialog(root, "sharePanel", ui::kShareTitle, ui::kShareBody,
                                      {"ShareText", ui::kShare, pal::kTeal, {}},
                                      {"Close", ui::kClose, pal::kMuted, {}});
  Share& share = scene.own<Share>(services, scene.scheduler(), panel);
  panel.find("ShareText")->button->onTap = [&share](SceneObject&) { share.ShareText(); };
  panel.find("Close")->button->onTap = [&share](SceneObject&) { share.Close(); };
  scene.onFocus([&share](bool focus) { share.OnApplicationFocus(focus); });
  return panel;
}

}  // namespace

namespace scenes {

std::unique_ptr<platform::Scene> buildTitleScene(double now, platform::Services& services) {
  auto scene = std::make_unique<platform::Scene>(kTitle, now);
  SceneObject& root = scene->root();
  image(root, "background", {0, 0, 720, 1280}, pal::kBackground, "Sprites/background");
  buildTitleTiles(root, *scene);
  label(root, "subtitle", {0, 530, 720, 60}, ui::kGameSubtitle, 40, pal::kInk);
  platform::SceneLoader* loader = &services.scenes;
  SceneObject& play = button(root, "play", {180, 680, 360, 120}, ui::kPlay, pal::kAccent,
                             [loader] { loader->loadScene(kGame); }, 52);
  scene->onKey([&play](const platform::KeyPress& key) {
    return key.kind == platform::KeyPress::Kind::Enter ? &play : nullptr;
  });
  SceneObject& openShare =
      button(root, "openShare", {180, 840, 360, 100}, ui::kShare, pal::kTeal, {}, 40);
  // Built after the controls it covers, so that it lies above them.
  SceneObject* panel = &buildSharePanel(root, *scene, services);
  openShare.button->onTap = [panel](SceneObject&) { panel->active = true; };
  return scene;
}

}  // namespace scenes
