// The title scene (build index 0): the game's name, the player's coins, the play control, and
// the share panel with its controller and the notice that tells the player the shared text
// was copied. The share bonus lives here, away from the game scene, whose controller rewrites
// the stored coins from its own count.
#include <algorithm>
#include <string>

#include "app/game/coins.h"
#include "app/levels/words.h"
#include "app/persistence/save_system.h"
#include "app/scene/keys.h"
#include "app/scene/scene_kit.h"
#include "app/scene/scenes.h"
#include "app/scene/screen_placement.h"
#include "app/scene/screen_reader.h"
#include "app/scene/ui_strings.h"
#include "app/services/share.h"
#include "platform/animation_names.h"
#include "platform/text.h"

using namespace scene_kit;
namespace pal = scene_kit::palette;

namespace {

constexpr float kTile = 124;
constexpr float kTileGap = 14;
constexpr float kTitleTop = 230;
constexpr double kNoticeSeconds = 3.0;

// The game's name as letter tiles like the board's, one row per word; they pop in when the
// scene starts.
void buildTitleTiles(SceneObject& root, platform::Scene& scene) {
  const std::u16string title = platform::u16(ui::kGameTitle);
  SceneObject& tiles = node(root, "title", {0, kTitleTop, 720, 2 * kTile + kTileGap});
  tiles.accessibleName = title;  // read as the name, not letter by letter
  float y = 0;
  std::size_t begin = 0;
  while (begin <= title.size()) {
    const std::size_t end = std::min(title.find(u' ', begin), title.size());
    SceneObject& row = node(tiles, "word", {0, y, 720, kTile});
    row.layout = platform::Layout::Row;
    row.spacing = kTileGap;
    for (std::size_t i = begin; i < end; ++i) {
      SceneObject& tile =
          image(row, "tile", {0, 0, kTile, kTile}, pal::kAccent, "Sprites/buttonBackground1", 22);
      tile.animator.emplace();
      label(tile, "Text", {0, 0, kTile, kTile}, platform::toUtf8(title.substr(i, 1)).c_str(), 72,
            pal::kInkOnDark, true);
      platform::Animator* animator = &*tile.animator;
      scene.onStart([animator] { animator->setBool(platform::animation::kAppear, true); });
    }
    y += kTile + kTileGap;
    begin = end + 1;
  }
}

// The coins the player owns, as the preference store holds them.
SceneObject& buildCoins(SceneObject& root, platform::Preferences& prefs) {
  image(root, "coinIcon", {556, 40, 40, 40}, pal::kGold, "Sprites/coin", 20).accessibleName =
      platform::u16(ui::kCoinsName);
  SceneObject& coins = label(root, "coinsText", {600, 32, 100, 56}, "", 36, pal::kInk, true);
  platform::setText(coins, platform::decimal(storedCoins(prefs)));
  return coins;
}

// Where the play control leads, on a line under it: the level in play once a game is under way
// (a save exists), or that every level is done. Nothing before the first game.
void buildPlayLine(SceneObject& root, platform::Services& services) {
  SceneObject& line = label(root, "playLevel", {100, 804, 520, 34}, "", 26, pal::kInk);
  line.active = false;
  if (!services.files.exists(SaveSystem::SaveFilePath(services.files))) return;
  const std::optional<Data> record = SaveSystem::LoadData(services.files, services.system);
  const auto levels = static_cast<int>(Words::answers.size());
  if (!record || record->levelIndex < 0 || record->levelIndex > levels) return;
  const std::string text = record->levelIndex == levels ? std::string(ui::kFinishBody)
                                                        : ui::levelInPlay(record->levelIndex + 1);
  platform::setText(line, platform::u16(text.c_str()));
  line.active = true;
}

// A line under the share control that tells the player the shared text is on the clipboard;
// it goes away after a few seconds. It is small text, so it takes the dark ink: the accent
// colours are too light against the background to read at this size.
class CopiedNotice {
 public:
  CopiedNotice(SceneObject& root, platform::Scheduler& scheduler)
      : line_(
            label(root, "copiedNotice", {40, 950, 640, 84}, ui::kShareCopied, 28, pal::kInk, true)),
        scheduler_(scheduler) {
    line_.active = false;
  }

  // Shows the line for a while; a newer showing ends the older one's wait.
  void show() {
    line_.active = true;
    hide_ =
        scheduler_.start(platform::delayedCall(kNoticeSeconds, [this] { line_.active = false; }));
  }

 private:
  SceneObject& line_;
  platform::Scheduler& scheduler_;
  platform::StepHandle hide_;
};

// The share panel, opened by `openShare`: hidden and modal, a card with a title, a line on the
// bonus (promised only while it is still to be had), and the share and close controls bound to
// its controller, which lives on the panel. After a share the coins are read again, and the
// notice shows when the platform copied the text.
void buildSharePanel(SceneObject& root, platform::Scene& scene, platform::Services& services,
                     SceneObject& openShare, SceneObject& coins, CopiedNotice& notice) {
  SceneObject& panel = questionDialog(root, "sharePanel", ui::kShareTitle, ui::shareBody().c_str(),
                                      {"ShareText", ui::kShare, pal::kTeal, {}},
                                      {"Close", ui::kClose, pal::kMuted, {}});
  Share& share = scene.own<Share>(services, scene.scheduler(), panel);
  SceneObject& body = *panel.find("body");
  openShare.button->onTap = [&panel, &share, &body](SceneObject&) {
    platform::setText(body,
                      platform::u16(share.bonusPending() ? ui::shareBody() : ui::kShareBodyPaid));
    panel.active = true;
  };
  platform::Preferences* prefs = &services.prefs;
  platform::System* system = &services.system;
  panel.find("ShareText")->button->onTap = [&share, &coins, prefs, system](SceneObject&) {
    const int before = storedCoins(*prefs);
    share.ShareText();
    const int after = storedCoins(*prefs);
    platform::setText(coins, platform::decimal(after));
    if (after > before) system->announce(scenes::coinsGainedAnnouncement(after - before));
  };
  panel.find("Close")->button->onTap = [&share](SceneObject&) { share.Close(); };
  scene.onFocus([&share](bool focus) { share.OnApplicationFocus(focus); });
  platform::ShareTarget* target = &services.shareTarget;
  scene.onFrame([target, &notice] {
    if (target->takeResult() == platform::ShareResult::Copied) notice.show();
  });
}

// On a wide screen the name and the subtitle sit on the left, the controls on the right.
void placeInLandscape(ScreenPlacement& placement) {
  placement.landscape({{"title", {0, 150, 720, 2 * kTile + kTileGap}},
                       {"subtitle", {0, 450, 720, 60}},
                       {"coinIcon", {1116, 40, 40, 40}},
                       {"coinsText", {1160, 32, 100, 56}},
                       {"play", {780, 200, 360, 120}},
                       {"playLevel", {700, 324, 520, 34}},
                       {"openShare", {780, 372, 360, 100}},
                       {"copiedNotice", {700, 480, 520, 84}}});
}

}  // namespace

namespace scenes {

std::unique_ptr<platform::Scene> buildTitleScene(double now, platform::Services& services) {
  auto scene = std::make_unique<platform::Scene>(kTitle, now);
  SceneObject& root = scene->root();
  image(root, "background", {0, 0, 720, 1280}, pal::kBackground, "Sprites/background");
  buildTitleTiles(root, *scene);
  label(root, "subtitle", {0, 530, 720, 60}, ui::kGameSubtitle, 40, pal::kInk);
  SceneObject& coins = buildCoins(root, services.prefs);
  platform::SceneLoader* loader = &services.scenes;
  SceneObject& play = button(
      root, "play", {180, 680, 360, 120}, ui::kPlay, pal::kAccent,
      [loader] { loader->loadScene(kGame); }, 52);
  buildPlayLine(root, services);
  SceneObject& openShare =
      button(root, "openShare", {180, 848, 360, 100}, ui::kShare, pal::kTeal, {}, 40);
  CopiedNotice& notice = scene->own<CopiedNotice>(root, scene->scheduler());
  // Built after the controls it covers, so that it lies above them.
  buildSharePanel(root, *scene, services, openShare, coins, notice);
  SceneObject* sharePanel = root.find("sharePanel");
  scene->onKey(scenes::TitleKeys{play, {sharePanel, sharePanel->find("Close")}});
  auto& placement = scene->own<ScreenPlacement>(root);
  placeInLandscape(placement);
  scene->onLayout([&placement](platform::ScreenSize screen) { placement.apply(screen); });
  return scene;
}

}  // namespace scenes
