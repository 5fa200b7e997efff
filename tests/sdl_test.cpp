// The desktop game on SDL's offscreen video driver with the software renderer: real drawing,
// real SDL events, a fixed time step. Pixels are checked where the controls are drawn.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/game/game.h"
#include "app/scene/scenes.h"
#include "build_settings.h"
#include "child_process.h"
#include "game_fixture.h"
#include "offscreen_desktop.h"
#include "platform/click_to_chat.h"
#include "platform/draw/ad_overlay.h"
#include "platform/draw/letterbox.h"
#include "platform/sdl/painter.h"
#include "platform/sdl/raster_cache.h"
#include "platform/sdl/sdl_app.h"
#include "platform/text.h"

namespace {

using game_fixture::TempDir;
using platform::SceneObject;
using platform::sdl::SdlApp;

constexpr double kFrame = 1.0 / 60;

struct Rgb {
  int r, g, b;
};

class Desktop {
 public:
  explicit Desktop(const std::string& dataDir, int firstScene = scenes::kTitle, int width = 360,
                   int height = 640, std::uint64_t seed = 1,
                   const std::string& assetsDir = SOZ_ASSETS_DIR,
                   const std::string& cacheDir = "")
      : Desktop(offscreen_desktop::options(dataDir, firstScene, width, height, seed, assetsDir,
                                           cacheDir)) {}
  explicit Desktop(const SdlApp::Options& options)
      : app(std::make_unique<SdlApp>(scenes::build, options)) {}

  void run(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += kFrame) app->step(kFrame);
  }
  Game& game() {
    Game* game = scenes::gameOf(app->engine().scene());
    if (game == nullptr) throw std::logic_error("no game scene on screen");
    return *game;
  }
  SceneObject& widget(const std::string& name) {
    SceneObject* found = app->engine().scene().root().find(name);
    if (found == nullptr) throw std::logic_error("no widget named " + name);
    return *found;
  }
  // The live children of the panel of that name, in order.
  std::vector<SceneObject*> children(const std::string& name) {
    std::vector<SceneObject*> out;
    for (const auto& child : widget(name).children()) out.push_back(child.get());
    return out;
  }
  std::vector<SceneObject*> slots() { return children("newTextPanel"); }
  // The letter buttons btn1..btn14.
  std::vector<SceneObject*> letters() {
    std::vector<SceneObject*> out;
    for (int k = 1; k <= 14; ++k) out.push_back(&widget("btn" + std::to_string(k)));
    return out;
  }

  // A left click at a logical point, as SDL events at the window position it is drawn at,
  // then one frame.
  void clickAt(float x, float y) {
    const auto& box = app->letterbox();
    const float k = static_cast<float>(app->drawScale());
    clickPixel(static_cast<int>(box.pixelX(x) * k), static_cast<int>(box.pixelY(y) * k));
  }
  void clickPixel(int px, int py) {
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) pushButton(type, px, py);
    app->step(kFrame);
  }
  // The left button going down or up over the middle of `widget`, then one frame.
  void press(SceneObject& widget, Uint32 type) {
    const platform::Rect r = widget.worldRect();
    const auto& box = app->letterbox();
    pushButton(type, static_cast<int>(box.pixelX(r.x + r.w / 2)),
               static_cast<int>(box.pixelY(r.y + r.h / 2)));
    app->step(kFrame);
  }
  void pushButton(Uint32 type, int px, int py) {
    SDL_Event event{};
    event.type = type;
    event.button.windowID = SDL_GetWindowID(app->window());
    event.button.which = 0;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = px;
    event.button.y = py;
    SDL_PushEvent(&event);
  }
  void click(SceneObject& widget) {
    const platform::Rect r = widget.worldRect();
    clickAt(r.x + r.w / 2, r.y + r.h / 2);
  }
  void type(const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::snprintf(event.text.text, sizeof event.text.text, "%s", utf8);
    SDL_PushEvent(&event);
    app->step(kFrame);
  }
  void key(SDL_Keycode code, Uint16 mod = KMOD_NONE) {
    offscreen_desktop::pushKey(code, mod);
    app->step(kFrame);
  }

  // The first available letter button showing `letter` (UTF-8).
  SceneObject& buttonShowing(const std::string& letter) {
    for (SceneObject* b : letters()) {
      if (game_fixture::textOf(*b) == letter && b->button->interactable) return *b;
    }
    throw std::logic_error("no button shows " + letter);
  }

  // The colour drawn at a logical point in the current frame.
  Rgb pixel(float x, float y) {
    SDL_Surface* frame = app->capture();
    if (frame == nullptr) throw std::runtime_error("no frame");
    const auto& box = app->letterbox();
    const float k = static_cast<float>(app->drawScale());
    const int px = static_cast<int>(box.pixelX(x) * k);
    const int py = static_cast<int>(box.pixelY(y) * k);
    const auto* row = static_cast<const Uint8*>(frame->pixels) + py * frame->pitch;
    Uint32 value = 0;
    std::memcpy(&value, row + px * 4, 4);
    SDL_FreeSurface(frame);
    return {static_cast<int>((value >> 16) & 0xFF), static_cast<int>((value >> 8) & 0xFF),
            static_cast<int>(value & 0xFF)};
  }
  // How many pixels inside the widget's rectangle are close to `ink`: a label drawn in that
  // colour shows up as many.
  int inkOn(SceneObject& widget, Rgb ink) {
    SDL_Surface* frame = app->capture();
    const platform::Rect r = widget.worldRect();
    const auto& box = app->letterbox();
    int count = 0;
    for (int py = static_cast<int>(box.pixelY(r.y)); py < static_cast<int>(box.pixelY(r.y + r.h));
         ++py) {
      for (int px = static_cast<int>(box.pixelX(r.x)); px < static_cast<int>(box.pixelX(r.x + r.w));
           ++px) {
        Uint32 value = 0;
        std::memcpy(&value, static_cast<const Uint8*>(frame->pixels) + py * frame->pitch + px * 4,
                    4);
        const int dr = static_cast<int>((value >> 16) & 0xFF) - ink.r;
        const int dg = static_cast<int>((value >> 8) & 0xFF) - ink.g;
        const int db = static_cast<int>(value & 0xFF) - ink.b;
        if (dr * dr + dg * dg + db * db < 40 * 40) ++count;
      }
    }
    SDL_FreeSurface(frame);
    return count;
  }

  // The whole current frame, 0xAARRGGBB row by row.
  std::vector<Uint32> frame() {
    SDL_Surface* surface = app->capture();
    if (surface == nullptr) throw std::runtime_error("no frame");
    std::vector<Uint32> pixels;
    for (int y = 0; y < surface->h; ++y) {
      const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                        y * surface->pitch);
      pixels.insert(pixels.end(), row, row + surface->w);
    }
    SDL_FreeSurface(surface);
    return pixels;
  }

  std::unique_ptr<SdlApp> app;
};

bool near(Rgb c, Rgb want, int tolerance = 40) {
  return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
         std::abs(c.b - want.b) <= tolerance;
}

std::ostream& operator<<(std::ostream& out, Rgb c) {
  return out << '(' << c.r << ',' << c.g << ',' << c.b << ')';
}

// Typed text is lower case, the board's letters are capitals.
char16_t lowerLetter(char16_t c) {
  if (c >= u'А' && c <= u'Я') return static_cast<char16_t>(c + 0x20);
  switch (c) {
    case u'Ё': return u'ё';
    case u'Ң': return u'ң';
    case u'Ү': return u'ү';
    case u'Ө': return u'ө';
    default: return c;
  }
}

constexpr Rgb kOrange{184, 80, 32};  // the face of an available letter button
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kSlotPaper{255, 250, 242};

TEST(Desktop, TheTitleAndLevelOneAreDrawnAndAClickOnPlayOpensTheGame) {
  TempDir dir;
  Desktop desktop(dir.path());
  desktop.run(0.5);
  SceneObject& play = desktop.widget("play");
  EXPECT_TRUE(near(desktop.pixel(play.worldRect().x + 20, play.worldRect().y + 40), kOrange, 50))
      << desktop.pixel(play.worldRect().x + 20, play.worldRect().y + 40);
  EXPECT_GT(desktop.inkOn(play, kWhite), 100) << "the play caption";

  desktop.click(play);
  desktop.run(2);
  ASSERT_EQ(desktop.app->engine().scene().buildIndex(), scenes::kGame);
  ASSERT_EQ(desktop.slots().size(), 3u);
  for (SceneObject* slot : desktop.slots()) {
    const platform::Rect r = slot->worldRect();
    EXPECT_TRUE(near(desktop.pixel(r.x + r.w / 2, r.y + r.h / 3), kSlotPaper, 20))
        << desktop.pixel(r.x + r.w / 2, r.y + r.h / 3);
  }
  for (SceneObject* letter : desktop.letters()) {
    const platform::Rect r = letter->worldRect();
    EXPECT_TRUE(near(desktop.pixel(r.x + 8, r.y + r.h / 2), kOrange, 50));
    EXPECT_GT(desktop.inkOn(*letter, kWhite), 60) << "a letter on " << letter->name;
  }
}

// A window past the bound on the drawing's size is drawn at a whole fraction of it and scaled
// up: the rasters are made for the smaller drawing (an enormous window cost its size in
// rasters), and clicks and pixels still meet where the controls are shown.
TEST(Desktop, AWindowPastTheDrawingBoundIsDrawnSmallerAndScaledUp) {
  TempDir dir;
  SdlApp::Options options = offscreen_desktop::options(dir.path(), scenes::kTitle, 600, 900, 1);
  options.maxDrawSide = 300;
  Desktop desktop(options);
  desktop.run(0.5);
  ASSERT_EQ(desktop.app->drawScale(), 3);
  const auto& box = desktop.app->letterbox();
  EXPECT_LE(box.screen.w * box.scale, 200.5f);
  EXPECT_LE(box.screen.h * box.scale, 300.5f);
  SDL_Surface* frame = desktop.app->capture();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->w, 600);
  EXPECT_EQ(frame->h, 900);
  SDL_FreeSurface(frame);

  SceneObject& play = desktop.widget("play");
  EXPECT_TRUE(near(desktop.pixel(play.worldRect().x + 20, play.worldRect().y + 40), kOrange, 50))
      << desktop.pixel(play.worldRect().x + 20, play.worldRect().y + 40);
  desktop.click(play);
  desktop.run(1);
  EXPECT_EQ(desktop.app->engine().scene().buildIndex(), scenes::kGame);
}

TEST(Desktop, AClickOnALetterButtonMovesItsLetterAndClicksInTheBarsReachNothing) {
  TempDir dir;
  // A window still taller than wide, but wider than the portrait screen: bars left and right.
  Desktop desktop(dir.path(), scenes::kGame, 640, 800);
  desktop.run(2);
  // In the bar left of the screen, where the back control would be if the bar were not
  // subtracted.
  const auto& box = desktop.app->letterbox();
  const platform::Rect back = desktop.widget("arrowBack").worldRect();
  const float barX = (back.x + back.w / 2) * box.scale;
  ASSERT_LT(barX, box.offsetX);
  desktop.clickPixel(static_cast<int>(barX), static_cast<int>(box.pixelY(back.y + back.h / 2)));
  desktop.run(1);
  EXPECT_EQ(desktop.app->engine().scene().buildIndex(), scenes::kGame);

  SceneObject& k = desktop.buttonShowing("К");
  desktop.click(k);
  EXPECT_EQ(game_fixture::textOf(*desktop.slots()[0]), "К");
  EXPECT_EQ(game_fixture::textOf(k), "");
  desktop.run(0.2);
  const platform::Rect slot = desktop.slots()[0]->worldRect();
  EXPECT_GT(desktop.inkOn(*desktop.slots()[0], {52, 48, 74}), 40) << "К drawn in the slot";
  EXPECT_TRUE(near(desktop.pixel(slot.x + 3, slot.y + slot.h / 2), {232, 118, 62}, 60))
      << "the placed slot's orange frame: " << desktop.pixel(slot.x + 3, slot.y + slot.h / 2);
}

// What the desktop draws of a full wrong row: its letters red for a moment, then their ink.
TEST(Desktop, AFullWrongRowFlashesItsLettersRedAndThenShowsThemAsBefore) {
  TempDir dir;
  Desktop desktop(dir.path(), scenes::kGame);
  desktop.run(2);
  int wrong = 0;  // three letters that are not КҮН's
  for (SceneObject* b : desktop.letters()) {
    const std::string letter = game_fixture::textOf(*b);
    if (wrong < 3 && letter != "К" && letter != "Ү" && letter != "Н") {
      desktop.click(*b);
      ++wrong;
    }
  }
  desktop.run(0.1);
  constexpr Rgb kRed{200, 40, 40};
  constexpr Rgb kInk{52, 48, 74};
  for (SceneObject* slot : desktop.slots()) {
    EXPECT_GT(desktop.inkOn(*slot, kRed), 30) << "red: " << game_fixture::textOf(*slot);
    EXPECT_LT(desktop.inkOn(*slot, kInk), 5);
  }
  desktop.run(1);
  for (SceneObject* slot : desktop.slots()) {
    EXPECT_EQ(desktop.inkOn(*slot, kRed), 0) << game_fixture::textOf(*slot);
    EXPECT_GT(desktop.inkOn(*slot, kInk), 30) << "ink: " << game_fixture::textOf(*slot);
  }
}

// SDL's own sound device, on its dummy driver: a click opens it. When it closes is up to the
// loop's clock, not to SDL's audio thread (sdl_audio_test.cpp, on a fake device).
TEST(Desktop, ASoundOpensSdlsSoundDevice) {
  TempDir dir;
  Desktop desktop(dir.path(), scenes::kGame);
  desktop.run(2);
  EXPECT_FALSE(desktop.app->audio().open()) << "nothing has played yet";
  desktop.click(desktop.buttonShowing("К"));
  EXPECT_TRUE(desktop.app->audio().open());
}

// A key can take away the control a held button is on (Enter on the next button destroys the
// slots), so a key drops the press: the release that follows taps nothing.
TEST(Desktop, AKeyDropsAHeldPressSoItsReleaseTapsNothing) {
  TempDir dir;
  Desktop desktop(dir.path(), scenes::kGame);
  desktop.run(2);
  desktop.click(desktop.buttonShowing("К"));
  Game& game = desktop.game();
  SceneObject& slot = *desktop.slots()[0];
  ASSERT_EQ(platform::toUtf8(game.board().slots[0].letter), "К");

  desktop.press(slot, SDL_MOUSEBUTTONDOWN);
  desktop.type("Ү");
  desktop.press(slot, SDL_MOUSEBUTTONUP);
  EXPECT_EQ(platform::toUtf8(game.board().slots[0].letter), "К")
      << "the release did not tap the slot";
  EXPECT_EQ(platform::toUtf8(game.board().slots[1].letter), "Ү") << "the key did its own work";
}

TEST(Desktop, LevelOneIsWonByClicksThenTypingPlaysLevelTwoAndARestartResumesIt) {
  TempDir dir;
  {
    Desktop desktop(dir.path(), scenes::kGame);
    desktop.run(2);
    for (const char* letter : {"К", "Ү", "Н"}) desktop.click(desktop.buttonShowing(letter));
    Game& game = desktop.game();
    EXPECT_TRUE(desktop.widget("winCanvas").activeInHierarchy());
    desktop.run(1.8);
    EXPECT_FALSE(desktop.widget("NextButton").active);
    desktop.run(0.3);
    ASSERT_TRUE(desktop.widget("NextButton").activeInHierarchy());
    EXPECT_EQ(desktop.children("starsPanel").size(), 5u);
    EXPECT_GT(desktop.inkOn(desktop.widget("NextButton"), kWhite), 100)
        << "the next button is drawn";

    desktop.click(desktop.widget("NextButton"));
    desktop.run(2);
    EXPECT_EQ(game.progress().level(), 2);
    EXPECT_FALSE(desktop.widget("winCanvas").active);

    // Level 2 by keyboard, lower case, with a wrong letter taken back by Backspace.
    const std::string answer = platform::toUtf8(game.board().answer);
    std::u16string lower;
    for (char16_t c : game.board().answer) lower += lowerLetter(c);
    desktop.type(platform::toUtf8(lower.substr(0, 1)).c_str());
    EXPECT_EQ(game_fixture::textOf(*desktop.slots()[0]),
              platform::toUtf8(game.board().answer.substr(0, 1)));
    desktop.key(SDLK_BACKSPACE);
    EXPECT_EQ(game_fixture::textOf(*desktop.slots()[0]), "");
    desktop.type(platform::toUtf8(lower).c_str());
    EXPECT_TRUE(desktop.widget("winCanvas").active) << answer;
    desktop.key(SDLK_ESCAPE);
    EXPECT_FALSE(desktop.widget("pauseCanvas").active) << "the win panel covers the pause control";
  }
  Desktop again(dir.path(), scenes::kTitle);
  again.run(0.2);
  again.key(SDLK_RETURN);
  again.run(1);
  EXPECT_EQ(again.game().progress().level(), 2) << "the level in progress comes back";
}

// The house ads on the desktop: an interstitial at the next button only once five levels are
// solved in all and three minutes were played since the start; Enter on the next button
// leaves the keys on its close control, ringed, and Escape closes it as that control would.
TEST(Desktop, AnInterstitialWaitsForFiveLevelsAndThreeMinutesAndEscapeClosesIt) {
  for (const int solvedBefore : {3, 4}) {
    SCOPED_TRACE(solvedBefore);
    TempDir dir;
    game_fixture::writePrefs(dir.path(), {{"levelsSolved", solvedBefore}});
    Desktop desktop(dir.path(), scenes::kGame, 720, 1280);
    desktop.run(2);
    desktop.type("күн");
    desktop.run(2.2);
    desktop.app->step(180);  // three minutes on the win card
    ASSERT_TRUE(desktop.widget("NextButton").activeInHierarchy());
    desktop.key(SDLK_RETURN);
    desktop.run(0.2);
    EXPECT_EQ(desktop.game().progress().level(), 2);
    const auto overlay = desktop.app->ads().overlay();
    if (solvedBefore == 3) {
      EXPECT_EQ(overlay, platform::HouseAds::Overlay::None) << "four levels are too few";
      continue;
    }
    ASSERT_EQ(overlay, platform::HouseAds::Overlay::Interstitial);
    const platform::Rect close = platform::draw::adCloseControl(platform::kPortrait);
    EXPECT_TRUE(near(desktop.pixel(close.x - 3.5f, close.y + close.h / 2), kWhite, 10))
        << "the ring's light band round the close control";
    desktop.key(SDLK_ESCAPE);
    desktop.run(0.2);
    EXPECT_EQ(desktop.app->ads().overlay(), platform::HouseAds::Overlay::None);
    EXPECT_FALSE(desktop.widget("pauseCanvas").active) << "Escape closed the ad and did no more";
  }
}

// The backdrop covers a window of any shape out to its edges: on a phone-shaped window taller
// or wider than the screen's shape no bars are left, and a wide window shows no dark seam at
// its right edge.
TEST(Desktop, TheBackdropCoversAWindowOfAnyShapeToItsEdges) {
  for (const auto& [w, h] : {std::pair{1366, 768}, std::pair{1280, 720}, std::pair{390, 844},
                             std::pair{844, 390}}) {
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    TempDir dir;
    Desktop desktop(dir.path(), scenes::kGame, w, h);
    desktop.run(2);
    const std::vector<Uint32> frame = desktop.frame();
    ASSERT_EQ(frame.size(), static_cast<std::size_t>(w) * h);
    int dark = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const Uint32 p = frame[static_cast<std::size_t>(y) * w + x];
        const Rgb c{static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                    static_cast<int>(p & 0xFF)};
        dark += near(c, {28, 24, 44}, 12);
      }
    }
    EXPECT_EQ(dark, 0) << "pixels of the bars' colour";
  }
}

// The focus ring's dark band lies 5 to 11 units outside the focused control.
TEST(Desktop, TabRingsAControlAndShiftTabTheOneBeforeAndSpaceTapsIt) {
  TempDir dir;
  Desktop desktop(dir.path());
  desktop.run(0.5);
  constexpr Rgb kRing{20, 18, 36};
  const auto ringed = [&desktop, kRing](const char* name) {
    const platform::Rect r = desktop.widget(name).worldRect();
    return near(desktop.pixel(r.x - 8, r.y + r.h / 2), kRing, 30);
  };
  EXPECT_FALSE(ringed("play"));
  desktop.key(SDLK_TAB);
  EXPECT_TRUE(ringed("play"));
  EXPECT_FALSE(ringed("openShare"));
  desktop.key(SDLK_TAB, KMOD_LSHIFT);
  EXPECT_TRUE(ringed("openShare")) << "back around from the first control to the last";
  EXPECT_FALSE(ringed("play"));
  desktop.key(SDLK_SPACE);
  EXPECT_TRUE(desktop.widget("sharePanel").active);
}

// The letters soz-cli deals for `seed` on a fresh data directory, btn1 to btn14.
std::vector<std::string> cliDeal(std::uint64_t seed) {
  TempDir dir;
  const child_process::Result cli = child_process::run(
      {SOZ_CLI_PATH, "--data-dir", dir.path(), "--seed", std::to_string(seed)}, "state\n");
  if (cli.exitCode != 0) throw std::runtime_error("soz-cli failed: " + cli.err);
  const std::string line = cli.out.substr(0, cli.out.find('\n'));

  const nlohmann::json state = nlohmann::json::parse(line);
  std::vector<std::string> letters;
  for (const auto& button : state.at("letters")) letters.push_back(button.at("text"));
  return letters;
}

TEST(Desktop, ASeedDealsTheBoardSozCliDealsForIt) {
  // Small and large seeds: the whole 64 bits reach the generator on both sides.
  for (std::uint64_t seed : {1ull, 7ull, 123456789ull, 18446744073709551615ull}) {
    SCOPED_TRACE(seed);
    TempDir dir;
    Desktop desktop(dir.path(), scenes::kGame, 360, 640, seed);
    desktop.run(0.1);
    std::vector<std::string> dealt;
    for (int k = 1; k <= 14; ++k) {
      dealt.push_back(game_fixture::textOf(desktop.widget("btn" + std::to_string(k))));
    }
    EXPECT_EQ(dealt, cliDeal(seed));
  }
}

bool inside(const platform::Rect& inner, const platform::Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

TEST(Desktop, ANineLetterAnswerFitsTheScreenAndItsWinCard) {
  TempDir dir;
  game_fixture::writeSave(
      dir.path(), game_fixture::levelRecord(
                      91, {"М", "И", "К", "Р", "О", "С", "К", "О", "П", "А", "Б", "В", "Г", "Д"}));
  Desktop desktop(dir.path(), scenes::kGame);
  desktop.run(2);
  ASSERT_EQ(desktop.slots().size(), 9u);
  for (SceneObject* slot : desktop.slots()) {
    EXPECT_TRUE(inside(slot->worldRect(), {0, 0, 720, 1280})) << "slot " << slot->name;
  }

  desktop.type("микроскоп");
  ASSERT_TRUE(desktop.widget("winCanvas").active);
  desktop.run(2.2);
  ASSERT_TRUE(desktop.widget("NextButton").activeInHierarchy());
  // Everything the win panel shows lies on its card, above the dimmed board.
  const SceneObject* cardObject = desktop.widget("winCanvas").find("card");
  ASSERT_NE(cardObject, nullptr);
  const platform::Rect card = cardObject->worldRect();
  ASSERT_EQ(desktop.children("correctWordPanel").size(), 9u);
  for (SceneObject* letter : desktop.children("correctWordPanel")) {
    EXPECT_TRUE(inside(letter->worldRect(), card)) << "correct-word letter " << letter->name;
  }
  for (SceneObject* star : desktop.children("starsPanel"))
    EXPECT_TRUE(inside(star->worldRect(), card));
  EXPECT_TRUE(inside(desktop.widget("NextButton").worldRect(), card));
  EXPECT_GT(desktop.inkOn(*desktop.children("correctWordPanel")[8], kWhite), 40)
      << "П drawn on the last tile";
}

TEST(Desktop, AfterTheLastLevelTheFinishScreenCoversTheBoardAndLeadsToTheTitle) {
  TempDir dir;
  game_fixture::writeSave(dir.path(), game_fixture::levelRecord(107, {}));
  Desktop desktop(dir.path(), scenes::kGame);
  desktop.run(1);
  ASSERT_TRUE(desktop.widget("finishCanvas").active);
  const platform::Rect first = desktop.letters()[0]->worldRect();
  const Rgb covered = desktop.pixel(first.x + 8, first.y + first.h / 2);
  EXPECT_FALSE(near(covered, kOrange, 50)) << "the board shows through: " << covered;

  desktop.click(desktop.widget("finishBack"));
  desktop.run(0.2);
  EXPECT_EQ(desktop.app->engine().scene().buildIndex(), scenes::kTitle);
}

}  // namespace

// Sharing on the desktop: Бөлүшүү opens the messaging app's click-to-chat page with the text
// (SDL_OpenURL runs the xdg-open found on PATH, here a stand-in that writes down the address),
// puts the text on the clipboard, tells the player so, and shows the bonus in the coins.
// SDL_OpenURL starts xdg-open in a grandchild and returns once it has been started; the test
// adopts that orphan (a child subreaper), so it can wait for the stand-in to finish.
TEST(Desktop, SharingOpensTheClickToChatPageAndCopiesTheText) {
  TempDir dir;
  TempDir bin;
  const std::string opened = bin.file("opened");
  {
    std::ofstream script(bin.file("xdg-open"));
    script << "#!/bin/sh\nprintf '%s' \"$1\" > '" << opened << "'\n";
  }
  std::filesystem::permissions(bin.file("xdg-open"), std::filesystem::perms::owner_all);
  const std::string path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
  ::setenv("PATH", (bin.path() + ":" + path).c_str(), 1);

  Desktop desktop(dir.path());
  desktop.run(0.5);
  EXPECT_EQ(game_fixture::textOf(desktop.widget("coinsText")), "50");
  ::prctl(PR_SET_CHILD_SUBREAPER, 1);  // only what starts from here on is adopted
  desktop.click(desktop.widget("openShare"));
  desktop.click(desktop.widget("ShareText"));
  desktop.run(0.1);

  const std::string body =
      "4 Сөзгө карап, 1 сөздү таба аласызбы?Плей маркеттен жүктөп алыңыз. \nИйгилик!!!\n\n" +
      std::string(settings::kStoreUrl);
  char* clipboard = SDL_GetClipboardText();
  EXPECT_EQ(std::string(clipboard != nullptr ? clipboard : ""), body);
  SDL_free(clipboard);
  EXPECT_EQ(game_fixture::textOf(desktop.widget("coinsText")), "250");
  SceneObject& notice = desktop.widget("copiedNotice");
  EXPECT_TRUE(notice.activeInHierarchy());
  EXPECT_GT(desktop.inkOn(notice, Rgb{52, 48, 74}), 100) << "the notice's text";

  int status = 0;
  const bool ran = ::waitpid(-1, &status, 0) > 0;
  ::prctl(PR_SET_CHILD_SUBREAPER, 0);
  ASSERT_TRUE(ran) << "xdg-open was not run";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "xdg-open ended with " << status;
  const auto address = game_fixture::readFile(opened);
  ASSERT_TRUE(address.has_value()) << "xdg-open wrote nothing down";
  EXPECT_EQ(std::string(address->begin(), address->end()), platform::clickToChatUrl(body));
  ::setenv("PATH", path.c_str(), 1);
}

// The rasters kept on disk: a warm start draws what a cold one draws, a damaged cache is
// drawn around and mended, and a sprite changed on disk is rasterised anew.
std::vector<std::filesystem::path> keptFiles(const std::string& dir) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) files.push_back(entry.path());
  return files;
}

// The first second of a first run of the game, with the rasters kept in `cacheDir`.
std::vector<Uint32> firstSecondOfGame(const std::string& cacheDir,
                                      const std::string& assetsDir = SOZ_ASSETS_DIR) {
  TempDir data;
  Desktop desktop(data.path(), scenes::kGame, 360, 640, 1, assetsDir, cacheDir);
  desktop.run(1);
  return desktop.frame();
}

TEST(DesktopRasters, AWarmStartAndAStartOnADamagedCacheDrawTheColdStartsFrame) {
  TempDir dir;
  const std::string cache = dir.path() + "/rasters";
  const std::vector<Uint32> cold = firstSecondOfGame(cache);
  const std::vector<std::filesystem::path> kept = keptFiles(cache);
  ASSERT_GT(kept.size(), 10u) << "sprites, fills and text are kept";
  EXPECT_EQ(firstSecondOfGame(cache), cold) << "warm";

  // Every kept file damaged one way or another.
  int n = 0;
  for (const auto& file : kept) {
    const auto size = std::filesystem::file_size(file);
    switch (n++ % 3) {
      case 0: std::filesystem::resize_file(file, size / 2); break;  // truncated
      case 1: {                                                     // a byte flipped near the end
        std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
        f.seekg(static_cast<std::streamoff>(size - 3));
        const char c = static_cast<char>(f.get() ^ 0x5a);
        f.seekp(static_cast<std::streamoff>(size - 3));
        f.put(c);
        break;
      }
      default: std::ofstream(file, std::ios::binary) << "not a raster"; break;  // foreign
    }
  }
  std::vector<std::optional<game_fixture::Bytes>> damaged;
  for (const auto& file : kept) damaged.push_back(game_fixture::readFile(file));
  EXPECT_EQ(firstSecondOfGame(cache), cold) << "on a damaged cache";
  for (std::size_t i = 0; i < kept.size(); ++i) {
    EXPECT_NE(game_fixture::readFile(kept[i]), damaged[i]) << "rewritten: " << kept[i];
  }
  EXPECT_EQ(firstSecondOfGame(cache), cold) << "after mending";
}

// Every frame draws the backdrop one way, its gradient as geometry and its shapes from their
// rasters: a cold start's first frame and a warm start's are the frames after them, pixel for
// pixel, also where the letterbox falls between whole pixels (546 x 972).
TEST(DesktopRasters, TheFirstFrameDrawsTheBackdropAsTheFramesAfterIt) {
  for (const auto& [w, h] : {std::pair{360, 640}, std::pair{546, 972}, std::pair{900, 500}}) {
    TempDir dir;
    for (const bool warm : {false, true}) {
      for (const int scene : {scenes::kTitle, scenes::kGame}) {
        SCOPED_TRACE(std::string(warm ? "warm" : "cold") + " start, scene " +
                     std::to_string(scene) + ", " + std::to_string(w) + 'x' + std::to_string(h));
        TempDir data;
        Desktop desktop(data.path(), scene, w, h, 1, SOZ_ASSETS_DIR, dir.path() + "/rasters");
        const std::vector<Uint32> first = desktop.frame();
        desktop.app->step(0);
        const std::vector<Uint32> next = desktop.frame();
        ASSERT_EQ(next.size(), first.size());
        EXPECT_TRUE(next == first);
      }
    }
  }
}

// What a cache folder may hold that is not a raster file: FIFOs (a plain open of one waits for
// a writer: the game froze), links to /dev/zero (read without end), the list of the first
// frame's rasters a former version kept as a FIFO. A start on it is a cold start.
TEST(DesktopRasters, AStartOnACacheOfFifosAndEndlessFilesIsAColdStart) {
  TempDir dir;
  const std::string cache = dir.path() + "/rasters";
  const std::vector<Uint32> cold = firstSecondOfGame(cache);
  int n = 0;
  for (const auto& file : keptFiles(cache)) {
    std::filesystem::remove(file);
    if (n++ % 2 == 0) {
      ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    } else {
      std::filesystem::create_symlink("/dev/zero", file);
    }
  }
  ASSERT_EQ(::mkfifo((cache + "/first-frame.keys").c_str(), 0600), 0);
  EXPECT_EQ(firstSecondOfGame(cache), cold);
}

// The backdrop drawn in parts, its gradient as bands and its shapes each from a raster of its
// bounds, shows what its SVG rasterised whole shows, at a size whose letterbox falls between
// pixels and in a landscape stretch.
TEST(DesktopRasters, TheBackdropInPartsShowsWhatItsSvgShowsWhole) {
  const auto svg = game_fixture::readFile(std::string(SOZ_ASSETS_DIR) + "/Sprites/background.svg");
  ASSERT_TRUE(svg.has_value());
  for (const auto& [w, h] : {std::pair{546, 972}, std::pair{1280, 720}}) {
    SCOPED_TRACE(std::to_string(w) + 'x' + std::to_string(h));
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    platform::sdl::RasterCache none("");
    {
      platform::sdl::Painter painter(renderer, SOZ_ASSETS_DIR, none);
      // The whole window, as the backdrop covers the screen of its shape.
      const auto box = platform::draw::Letterbox::fit(w, h);
      // A clear colour far from the backdrop's: a pixel the bands left would show it.
      painter.begin(box, {255, 0, 255, 255});
      ASSERT_TRUE(painter.sprite("Sprites/background", {0, 0, box.screen.w, box.screen.h}));
      painter.end();
      SDL_RenderPresent(renderer);
    }
    // The whole SVG stretched over the window as the backdrop is.
    std::string stretched(svg->begin(), svg->end());
    const std::string size = "width=\"720\" height=\"1280\"";
    ASSERT_NE(stretched.find(size), std::string::npos);
    stretched.replace(stretched.find(size), size.size(),
                      "width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
                          "\" preserveAspectRatio=\"none\"");
    SDL_RWops* source = SDL_RWFromConstMem(stretched.data(), static_cast<int>(stretched.size()));
    SDL_Surface* whole0 = IMG_LoadSizedSVG_RW(source, w, h);
    SDL_RWclose(source);
    ASSERT_NE(whole0, nullptr);
    ASSERT_EQ(whole0->w, w);
    ASSERT_EQ(whole0->h, h);
    SDL_Surface* whole = SDL_ConvertSurfaceFormat(whole0, SDL_PIXELFORMAT_ARGB8888, 0);
    int largest = 0;
    long off = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const auto at = [&](SDL_Surface* s) {
          return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                 y * s->pitch)[x];
        };
        int d = 0;
        for (int shift : {0, 8, 16}) {
          d = std::max(d, std::abs(static_cast<int>(at(target) >> shift & 0xff) -
                                   static_cast<int>(at(whole) >> shift & 0xff)));
        }
        largest = std::max(largest, d);
        if (d > 2) ++off;
      }
    }
    // A shape's raster lands at whole pixels, up to half a pixel from where the whole SVG puts
    // it: along the edge of the opaquest shape, a few levels.
    EXPECT_LE(largest, 12);
    EXPECT_LT(off, w * h / 100) << "pixels more than 2 levels off";
    SDL_FreeSurface(whole);
    SDL_FreeSurface(whole0);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
  }
}

TEST(DesktopRasters, ASpriteChangedOnDiskIsNotServedFromTheCache) {
  TempDir dir;
  const std::string assets = dir.path() + "/assets";
  std::filesystem::copy(SOZ_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
  const std::string cache = dir.path() + "/rasters";
  const std::vector<Uint32> before = firstSecondOfGame(cache, assets);
  // The backdrop, a gradient, becomes a flat magenta.
  std::ofstream(assets + "/Sprites/background.svg", std::ios::trunc)
      << "<svg xmlns='http://www.w3.org/2000/svg' width='720' height='1280'>"
         "<rect width='720' height='1280' fill='#ff00ff'/></svg>";
  TempDir data;
  Desktop desktop(data.path(), scenes::kGame, 360, 640, 1, assets, cache);
  desktop.run(1);
  EXPECT_NE(desktop.frame(), before);
  EXPECT_TRUE(near(desktop.pixel(4, 640), {255, 0, 255}, 8)) << desktop.pixel(4, 640);
}
