// What the desktop window tells the player about the files, drawn by the game as the page
// shows it: a failed save until a save succeeds, with a control that closes the notice, and a
// window on a data folder another game holds, which then plays nothing and writes nothing. The
// notices lie clear of the top bar's controls upright and on its side, their texts inside
// them, and their close controls are reached by the pointer and by the keys.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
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
  explicit Window(const std::string& dataDir, int width = 360, int height = 640) {
    SdlApp::Options options = offscreen_desktop::options(dataDir, scenes::kGame, width, height, 1);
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
  void press(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
    offscreen_desktop::pushKey(key, mod);
    run(kFrame);
  }
  void clickOn(const std::string& name) {
    const platform::Rect r = widget(name).worldRect();
    clickAt(r.x + r.w / 2, r.y + r.h / 2);
  }
  platform::SceneObject& widget(const std::string& name) {
    platform::SceneObject* found = app->engine().scene().root().find(name);
    if (found == nullptr) throw std::runtime_error("no " + name);
    return *found;
  }
  std::vector<platform::draw::NoticePlace> places() {
    return app->noticeOverlay().places(app->engine());
  }
  std::optional<StorageNotice> noticeFocused() const { return app->noticeOverlay().focused(); }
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

  // Its close control's click closes the notice only.
  const auto places = window.places();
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

// A window showing two notices: a file that was not the game's, kept aside at start-up (the
// longest text), then a save that failed.
std::unique_ptr<Window> windowWithTwoNotices(const game_fixture::TempDir& dir, int width,
                                             int height) {
  game_fixture::writeFile(dir.file("player.data"), {1, 2, 3});
  auto window = std::make_unique<Window>(dir.path(), width, height);
  fs::remove(dir.file("player.data"));
  fs::create_directory(dir.file("player.data"));
  window->tap("Insta");
  window->tap("followInsta");
  return window;
}

bool overlaps(const platform::Rect& a, const platform::Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool inside(const platform::Rect& inner, const platform::Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

constexpr struct {
  const char* name;
  int width, height;
} kShapes[] = {{"upright", 360, 640}, {"on its side", 640, 360}};

constexpr int kSmallestText = 12;  // pixels, the legibility test's floor

TEST(DesktopNotices, TheyLieClearOfTheTopBarsControlsWhichStillTakeTaps) {
  for (const auto& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    game_fixture::TempDir dir;
    const auto window = windowWithTwoNotices(dir, shape.width, shape.height);
    ASSERT_TRUE(window->app->notices().shows(StorageNotice::CopyKept));
    ASSERT_TRUE(window->app->notices().shows(StorageNotice::SaveFailed));

    const auto& box = window->app->letterbox();
    const auto places = window->places();
    ASSERT_EQ(places.size(), 2u);
    for (const auto& place : places) {
      const platform::Rect card = place.card;
      SCOPED_TRACE(testing::Message() << "card at " << card.x << ',' << card.y << ' ' << card.w
                                      << 'x' << card.h);
      EXPECT_TRUE(inside(card, {0, 0, box.screen.w, box.screen.h})) << "on the screen";
      EXPECT_TRUE(inside(place.close, card));
      for (const char* control : {"arrowBack", "openPauseCanvas"}) {
        EXPECT_FALSE(overlaps(card, window->widget(control).worldRect())) << "over " << control;
      }
      if (&place != &places.front()) {
        EXPECT_FALSE(overlaps(card, places.front().card));
      }
      // Its text wrapped inside the card, still large enough to read.
      const std::string text = platform::noticeText(scenes::appSettings().storage, place.notice);
      const auto& texts = window->app->painter().textsDrawn();
      const auto drawn = std::find_if(texts.begin(), texts.end(),
                                      [&](const auto& t) { return t.text == text; });
      ASSERT_NE(drawn, texts.end());
      const float scale = static_cast<float>(window->app->drawScale());
      EXPECT_TRUE(inside(drawn->pixels, {box.pixelX(card.x) * scale, box.pixelY(card.y) * scale,
                                         card.w * box.scale * scale, card.h * box.scale * scale}));
      EXPECT_GE(drawn->fontPixels, kSmallestText);
    }

    // The top bar's controls take clicks while the notices show.
    window->clickOn("openPauseCanvas");
    window->run(0.5);
    EXPECT_TRUE(window->widget("pauseCanvas").activeInHierarchy());
    window->clickOn("closePauseCanvas");
    window->run(2);  // its closing animation
    EXPECT_FALSE(window->widget("pauseCanvas").activeInHierarchy());
    window->clickOn("arrowBack");
    window->run(0.1);  // the scene changes at the end of a frame
    EXPECT_EQ(window->app->engine().scene().buildIndex(), scenes::kTitle);
    EXPECT_EQ(window->app->notices().shown().size(), 2u);
  }
}

// The close controls stand first in the order of Tab, before the scene's controls: Tab and
// Shift+Tab go round both, and Enter, Space and Escape close the notice whose control has the
// focus, which then goes to the notice beside it.
TEST(DesktopNotices, TheirCloseControlsTakeTheKeysFocusBeforeTheScenesControls) {
  game_fixture::TempDir dir;
  const auto window = windowWithTwoNotices(dir, 360, 640);
  platform::Engine& engine = window->app->engine();

  window->press(SDLK_TAB);
  EXPECT_EQ(window->noticeFocused(), StorageNotice::CopyKept);
  EXPECT_EQ(engine.focused(), nullptr);
  window->press(SDLK_TAB);
  EXPECT_EQ(window->noticeFocused(), StorageNotice::SaveFailed);
  window->press(SDLK_TAB);
  EXPECT_EQ(window->noticeFocused(), std::nullopt);
  ASSERT_NE(engine.focused(), nullptr);
  EXPECT_EQ(engine.focused()->name, "arrowBack");

  window->press(SDLK_TAB, KMOD_LSHIFT);
  EXPECT_EQ(window->noticeFocused(), StorageNotice::SaveFailed);
  EXPECT_EQ(engine.focused(), nullptr);
  window->press(SDLK_RETURN);
  EXPECT_FALSE(window->app->notices().shows(StorageNotice::SaveFailed));
  EXPECT_EQ(window->noticeFocused(), StorageNotice::CopyKept);

  // Before the first notice: the scene's last control; after it, round to the notice again.
  window->press(SDLK_TAB, KMOD_LSHIFT);
  EXPECT_EQ(window->noticeFocused(), std::nullopt);
  ASSERT_NE(engine.focused(), nullptr);
  EXPECT_EQ(engine.focused()->name, "Insta");
  window->press(SDLK_TAB);
  EXPECT_EQ(window->noticeFocused(), StorageNotice::CopyKept);

  // Escape is the notice's while its control has the focus: the pause panel stays shut.
  window->press(SDLK_ESCAPE);
  EXPECT_TRUE(window->app->notices().shown().empty());
  EXPECT_EQ(window->noticeFocused(), std::nullopt);
  EXPECT_FALSE(window->widget("pauseCanvas").activeInHierarchy());
  EXPECT_FALSE(window->drawn(scenes::appSettings().storage.copyKept));
}

}  // namespace
