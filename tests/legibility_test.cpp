// Every text on every screen, dialog and advert, read back from the desktop's rendered pixels
// on a phone-sized window upright (360 x 740) and on its side (844 x 390), where a window pixel
// is a CSS pixel of the phone: no text smaller than 12 pixels, and each one's contrast with
// what it is drawn on at least 4.5:1, or 3:1 for large text (24 pixels, or 19 bold), and none
// running off the screen. Texts under a dialog's backdrop or an advert are not read.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/scene/app_settings.h"
#include "app/scene/scenes.h"
#include "dialog_paths.h"
#include "game_fixture.h"
#include "offscreen_desktop.h"

namespace {

using game_fixture::TempDir;
using platform::SceneObject;
using platform::sdl::SdlApp;

constexpr double kFrame = 1.0 / 20;  // a coarse step: only where things settle matters
constexpr int kSmallestText = 12;

struct Rgb {
  int r, g, b;
};

// WCAG's relative luminance and contrast ratio.
double luminance(Rgb c) {
  auto channel = [](int v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

double contrast(Rgb a, Rgb b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

int distance2(Rgb a, Rgb b) {
  return (a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b);
}

// A frame read back from the renderer.
class Frame {
 public:
  explicit Frame(SdlApp& app) : surface_(app.capture()) {
    if (surface_ == nullptr) throw std::runtime_error("no frame");
  }
  ~Frame() { SDL_FreeSurface(surface_); }
  Frame(const Frame&) = delete;
  Frame& operator=(const Frame&) = delete;

  int width() const { return surface_->w; }
  int height() const { return surface_->h; }
  Rgb at(int x, int y) const {
    Uint32 value = 0;
    std::memcpy(&value, static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4,
                4);
    return {static_cast<int>((value >> 16) & 0xFF), static_cast<int>((value >> 8) & 0xFF),
            static_cast<int>(value & 0xFF)};
  }

 private:
  SDL_Surface* surface_;
};

// The contrast of a text with what lies under it, from the pixels where it was drawn: the
// text's colour is the pixel nearest the colour it was drawn in (a glyph's solid core), the
// background the commonest colour among the pixels far from it (glyph edges blend into many
// colours, the background into few).
double measuredContrast(const Frame& frame, const platform::sdl::Painter::DrawnText& text) {
  const Rgb ink{text.color.r, text.color.g, text.color.b};
  const int x0 = std::max(0, static_cast<int>(text.pixels.x));
  const int y0 = std::max(0, static_cast<int>(text.pixels.y));
  const int x1 = std::min(frame.width(), static_cast<int>(text.pixels.x + text.pixels.w));
  const int y1 = std::min(frame.height(), static_cast<int>(text.pixels.y + text.pixels.h));
  Rgb core{};
  int nearest = -1;
  std::map<int, std::pair<int, Rgb>> background;  // colour bin -> count and a colour in it
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const Rgb c = frame.at(x, y);
      const int d = distance2(c, ink);
      if (nearest < 0 || d < nearest) {
        nearest = d;
        core = c;
      }
      if (d > 100 * 100) {
        auto& bin = background[(c.r / 8) << 10 | (c.g / 8) << 5 | (c.b / 8)];
        ++bin.first;
        bin.second = c;
      }
    }
  }
  if (background.empty()) return 0;
  const auto commonest = std::max_element(
      background.begin(), background.end(),
      [](const auto& a, const auto& b) { return a.second.first < b.second.first; });
  return contrast(core, commonest->second.second);
}

// The desktop game in a window of a phone's size, on SDL's offscreen driver.
class Window {
 public:
  Window(const std::string& dataDir, int firstScene, int width, int height) {
    SdlApp::Options options = offscreen_desktop::options(dataDir, firstScene, width, height, 1);
    options.ads.content = scenes::appSettings().ads;
    options.keepRasters = false;  // every text laid out here, so its fitted size is known
    options.recordTexts = true;
    app = std::make_unique<SdlApp>(scenes::build, options);
  }
  void run(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += kFrame) app->step(kFrame);
  }
  // A player's tap on the widget of that name, when one can reach it.
  void tap(const std::string& name) {
    SceneObject* target = app->engine().scene().root().find(name);
    ASSERT_NE(target, nullptr) << name;
    ASSERT_TRUE(app->engine().reaches(*target)) << name;
    app->engine().tap(*target);
    run(kFrame);
  }
  std::unique_ptr<SdlApp> app;
};

struct Screen {
  const char* name;
  int firstScene;
  std::function<void(const std::string& dataDir)> prepare;
  std::function<void(Window&)> open;
};

void nothing(const std::string&) {}

// The screens besides the dialogs, then every dialog of the table, opened as a player does.
std::vector<Screen> allScreens() {
  std::vector<Screen> all = {
      {"title", scenes::kTitle, nothing, [](Window&) {}},
      {"share panel", scenes::kTitle, nothing, [](Window& w) { w.tap("openShare"); }},
      // The play control's line at its longest: every level done.
      {"title after the last level", scenes::kTitle,
       [](const std::string& dir) {
         game_fixture::writeSave(dir, game_fixture::levelRecord(107, {}));
       },
       [](Window&) {}},
      // The coins counting, with their change beside them.
      {"coins changing", scenes::kGame,
       [](const std::string& dir) { game_fixture::writePrefs(dir, {{"coins", 100}}); },
       [](Window& w) {
         w.tap("helpButton");
         w.tap("helpYesButton");
         w.run(0.2);
       }},
      {"game and banner", scenes::kGame, nothing, [](Window&) {}},
      // The rating prompt as the third start-up opens it.
      {"rating prompt at start-up", scenes::kGame,
       [](const std::string& dir) {
         game_fixture::writePrefs(dir, {{"ratedDays", 2}});
       },
       [](Window&) {}},
      {"reveal prompt", scenes::kGame,
       [](const std::string& dir) {
         game_fixture::writeSave(dir, game_fixture::levelRecord(0, {}));
       },
       [](Window& w) { w.app->engine().scene().root().find("askImage")->active = true; }},
      {"win", scenes::kGame, nothing,
       [](Window& w) {
         Game& game = *scenes::gameOf(w.app->engine().scene());
         for (char16_t letter : game.board().answer) {
           for (int k = 1; k <= 14; ++k) {
             SceneObject* b = w.app->engine().scene().root().find("btn" + std::to_string(k));
             if (platform::textOf(*b->findText()) == std::u16string(1, letter) &&
                 b->button->interactable) {
               w.tap(b->name);
               break;
             }
           }
         }
         w.run(2.5);
       }},
      {"finish", scenes::kGame,
       [](const std::string& dir) {
         game_fixture::writeSave(dir, game_fixture::levelRecord(107, {}));
       },
       [](Window&) {}},
      {"advert counting down", scenes::kGame, nothing,
       [](Window& w) {
         w.tap("rewardedVideoButton");
         w.tap("RewardedYYerButton");
         w.run(1);
       }},
      {"reward offer after an advert closed early", scenes::kGame, nothing,
       [](Window& w) {
         w.tap("rewardedVideoButton");
         w.tap("RewardedYYerButton");
         w.run(1);
         w.app->ads().closeOverlay();
         w.run(1);
       }},
      {"share text copied", scenes::kTitle, nothing,
       [](Window& w) { w.app->engine().scene().root().find("copiedNotice")->active = true; }},
      {"advert earned", scenes::kGame, nothing,
       [](Window& w) {
         w.tap("rewardedVideoButton");
         w.tap("RewardedYYerButton");
         w.run(6);
       }},
  };
  for (const scenes::Dialog& dialog : scenes::gameDialogs()) {
    all.push_back({dialog.panel, scenes::kGame, nothing, [&dialog](Window& w) {
                     dialog_paths::open(w.app->engine().scene().root(), dialog,
                                        [&w](const char* control) { w.tap(control); });
                   }});
  }
  return all;
}

const std::vector<Screen>& screens() {
  static const std::vector<Screen> all = allScreens();
  return all;
}

TEST(Legibility, EveryTextIsLargeEnoughAndStandsOutFromWhatItIsDrawnOn) {
  const struct {
    const char* name;
    int width, height;
  } phones[] = {{"upright", 360, 740}, {"on its side", 844, 390}};
  for (const auto& phone : phones) {
    for (const Screen& screen : screens()) {
      SCOPED_TRACE(std::string(screen.name) + ", " + phone.name);
      TempDir dir;
      screen.prepare(dir.path());
      Window window(dir.path(), screen.firstScene, phone.width, phone.height);
      window.run(2);  // the banner and the rewarded ad have loaded, the tiles popped in
      screen.open(window);
      window.run(1);
      int w = 0, h = 0;
      SDL_GetWindowSize(window.app->window(), &w, &h);
      ASSERT_EQ(w, phone.width);
      ASSERT_EQ(h, phone.height);
      const Frame frame(*window.app);
      const auto& texts = window.app->painter().textsDrawn();
      ASSERT_FALSE(texts.empty());
      for (const auto& text : texts) {
        if (text.layer < window.app->painter().layersDrawn()) continue;  // under a cover
        SCOPED_TRACE("\"" + text.text + "\"");
        EXPECT_GE(text.fontPixels, kSmallestText);
        EXPECT_TRUE(text.pixels.x >= 0 && text.pixels.y >= 0 &&
                    text.pixels.x + text.pixels.w <= static_cast<float>(w) &&
                    text.pixels.y + text.pixels.h <= static_cast<float>(h))
            << "runs off the screen: " << text.pixels.x << ',' << text.pixels.y << ' '
            << text.pixels.w << 'x' << text.pixels.h;
        const bool large = text.fontPixels >= 24 || (text.bold && text.fontPixels >= 19);
        EXPECT_GE(measuredContrast(frame, text), large ? 3.0 : 4.5);
      }
    }
  }
}

}  // namespace
