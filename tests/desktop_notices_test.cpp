// What the desktop window tells the player about the files, drawn by the game as the page
// shows it: a failed save until a save succeeds, with a control that closes the notice, and a
// window on a data folder another game holds, which then plays nothing and writes nothing.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "app/scene/app_settings.h"
#include "app/scene/scenes.h"
#include "game_fixture.h"
#include "offscreen_desktop.h"
#include "platform/draw/notice_overlay.h"

namespace {

namespace fs = std::filesystem;
using platform::StorageNotice;
using platform::sdl::SdlApp;

constexpr double kFrame = 1.0 / 60;

class Window {
 public:
  explicit Window(const std::string& dataDir) {
    SdlApp::Options options = offscreen_desktop::options(dataDir, scenes::kGame, 360, 640, 1);
    options.notices = scenes::appSettings().storage;
    options.keepRasters = false;
    options.recordTexts = true;
    app = std::make_unique<SdlApp>(scenes::build, options);
    run(1);
  }
  void run(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += kFrame) app->step(kFrame);
  }
  void tap(const std::string& name) {
    platform::SceneObject* target = app->engine().scene().root().find(name);
    ASSERT_NE(target, nullptr) << name;
    app->engine().tap(*target);
    run(kFrame);
  }
  // A left click at a logical point, as SDL events, then one frame.
  void clickAt(float x, float y) {
    const auto& box = app->letterbox();
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event event{};
      event.type = type;
      event.button.button = SDL_BUTTON_LEFT;
      event.button.x = static_cast<int>(box.pixelX(x));
      event.button.y = static_cast<int>(box.pixelY(y));
      SDL_PushEvent(&event);
    }
    run(kFrame);
  }
  bool drawn(const std::string& text) const {
    const auto& texts = app->painter().textsDrawn();
    return std::any_of(texts.begin(), texts.end(), [&](const auto& t) { return t.text == text; });
  }
  std::unique_ptr<SdlApp> app;
};

TEST(DesktopNotices, AFailedSaveIsToldUntilASaveSucceedsAndItsCloseControlReachesNothingBeneath) {
  game_fixture::TempDir dir;
  Window window(dir.path());
  const std::string failed = scenes::appSettings().storage.saveFailed;
  EXPECT_FALSE(window.drawn(failed));

  // player.data a directory: the save of the Instagram bonus cannot replace it.
  fs::remove(dir.file("player.data"));
  fs::create_directory(dir.file("player.data"));
  window.tap("Insta");
  window.tap("followInsta");
  EXPECT_TRUE(window.app->notices().shows(StorageNotice::SaveFailed));
  EXPECT_TRUE(window.drawn(failed));

  // The close control lies over the game's top bar; its click closes the notice only.
  const auto places = platform::draw::noticePlaces(window.app->notices(),
                                                   window.app->letterbox().screen);
  ASSERT_EQ(places.size(), 1u);
  const platform::Rect close = places[0].close;
  window.clickAt(close.x + close.w / 2, close.y + close.h / 2);
  EXPECT_FALSE(window.app->notices().shows(StorageNotice::SaveFailed));
  EXPECT_FALSE(window.drawn(failed));
  EXPECT_EQ(window.app->engine().scene().buildIndex(), scenes::kGame);

  // As on the page: told again once a save has succeeded and another fails; gone at the next
  // save that succeeds.
  const auto startOver = [&] {
    window.tap("openPauseCanvas");
    window.tap("startOver");
    window.tap("closeApp");
    window.run(0.6);
  };
  fs::remove(dir.file("player.data"));
  startOver();
  EXPECT_FALSE(window.drawn(failed));
  fs::remove(dir.file("player.data"));
  fs::create_directory(dir.file("player.data"));
  startOver();
  EXPECT_TRUE(window.drawn(failed));
  fs::remove(dir.file("player.data"));
  startOver();
  EXPECT_FALSE(window.app->notices().shows(StorageNotice::SaveFailed));
  EXPECT_FALSE(window.drawn(failed));
}

TEST(DesktopNotices, AWindowOnAFolderAnotherGameHoldsSaysSoAndWritesNothing) {
  game_fixture::TempDir dir;
  platform::DiskFiles first(dir.path());
  ASSERT_EQ(first.lock(), platform::DiskFiles::Lock::Held);
  game_fixture::writeSave(dir.path(), game_fixture::levelRecord(3, {}));
  std::set<std::string> before;
  for (const auto& entry : fs::directory_iterator(dir.path())) before.insert(entry.path().string());

  Window window(dir.path());
  EXPECT_TRUE(window.app->folderInUse());
  EXPECT_TRUE(window.drawn(scenes::appSettings().storage.folderInUse));
  const platform::Rect letter = window.app->engine().scene().root().find("btn1")->worldRect();
  window.clickAt(letter.x + letter.w / 2, letter.y + letter.h / 2);
  EXPECT_EQ(game_fixture::textOf(*scenes::slotOf(window.app->engine().scene(), 0)), "");

  std::set<std::string> after;
  for (const auto& entry : fs::directory_iterator(dir.path())) after.insert(entry.path().string());
  EXPECT_EQ(after, before);
  EXPECT_EQ(game_fixture::readFile(dir.file("player.data")),
            record_codec::encode(game_fixture::levelRecord(3, {})));
}

}  // namespace
