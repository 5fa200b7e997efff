// The scenes' geometry on phones held upright and on their side, a tall one with bars beside the
// game and one of the game's own shape, where the game fills the screen: every control a player
// can reach on each screen and dialog is a fingertip's 44 x 44 pixels at least, 8 pixels from its
// neighbours, from the screen's edges and from the banner; the advert's close control too. The
// first game's lesson covers nothing. Turning the screen moves the widgets and nothing else.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/levels/words.h"
#include "dialog_paths.h"
#include "game_fixture.h"
#include "platform/draw/ad_overlay.h"
#include "play_helpers.h"

namespace {

using game_fixture::GameRun;
using platform::Rect;
using platform::SceneObject;

constexpr float kFingertip = 44;  // CSS pixels
constexpr float kApart = 8;

struct Phone {
  const char* name;
  int width, height;
};
constexpr Phone kPhones[] = {{"upright 360 x 740", 360, 740},
                             {"on its side 844 x 390", 844, 390},
                             {"upright 360 x 640", 360, 640},
                             {"on its side 640 x 360", 640, 360}};

// The level with the longest answer: its slots are the widest row.
int longestAnswerLevel() {
  const auto& answers = Words::answers;
  const auto longest = std::max_element(answers.begin(), answers.end(),
                                        [](auto a, auto b) { return a.size() < b.size(); });
  return static_cast<int>(longest - answers.begin());
}

void collect(SceneObject& node, platform::Engine& engine, std::vector<SceneObject*>& out) {
  if (!node.active) return;
  if (node.button && node.button->interactable && engine.reaches(node)) out.push_back(&node);
  for (const auto& child : node.children()) collect(*child, engine, out);
}

// The controls a tap can reach now: active, interactable, not under a modal panel.
std::vector<SceneObject*> reachable(GameRun& run) {
  std::vector<SceneObject*> out;
  collect(run.headless().scene().root(), run.headless().engine(), out);
  return out;
}

// The distance between two rectangles along the axis that separates them; negative when they
// overlap.
float apart(const Rect& a, const Rect& b) {
  const float dx = std::max(b.x - (a.x + a.w), a.x - (b.x + b.w));
  const float dy = std::max(b.y - (a.y + a.h), a.y - (b.y + b.h));
  return std::max(dx, dy);
}

bool overlaps(const Rect& a, const Rect& b) { return apart(a, b) < 0; }

std::string describe(const SceneObject& control) {
  const Rect r = control.worldRect();
  std::ostringstream out;
  out << control.name << " at " << r.x << ',' << r.y << ' ' << r.w << 'x' << r.h;
  return out.str();
}

struct Screen {
  const char* name;
  std::function<void(GameRun::Options&)> prepare;
  std::function<void(GameRun&)> open;
};

// The screens besides the dialogs, then every dialog of the table, opened as a player does.
std::vector<Screen> allScreens() {
  std::vector<Screen> all = {
      {"title", [](auto& o) { o.firstScene = scenes::kTitle; }, [](GameRun&) {}},
      {"share panel", [](auto& o) { o.firstScene = scenes::kTitle; },
       [](GameRun& run) { ASSERT_TRUE(run.tap("openShare")); }},
      {"game", [](auto&) {}, [](GameRun&) {}},
      {"game with the longest answer",
       [](auto& o) { o.save = game_fixture::levelRecord(longestAnswerLevel(), {}); },
       [](GameRun&) {}},
      {"win", [](auto&) {},
       [](GameRun& run) {
         ASSERT_TRUE(play::solve(run));
         run.advance(2.5);
       }},
      {"finish", [](auto& o) { o.save = game_fixture::levelRecord(107, {}); }, [](GameRun&) {}},
  };
  for (const scenes::Dialog& dialog : scenes::gameDialogs()) {
    all.push_back({dialog.panel, [](auto&) {},
                   [&dialog](GameRun& run) {
                     dialog_paths::open(
                         run.headless().scene().root(), dialog,
                         [&run](const char* control) { ASSERT_TRUE(run.tap(control)); });
                   }});
  }
  return all;
}

const std::vector<Screen>& screens() {
  static const std::vector<Screen> all = allScreens();
  return all;
}

TEST(ScreenLayout, EveryReachableControlIsAFingertipWideAndApartFromItsNeighbours) {
  for (const Phone& phone : kPhones) {
    for (const Screen& screen : screens()) {
      SCOPED_TRACE(std::string(screen.name) + ", phone " + phone.name);
      GameRun::Options options;
      screen.prepare(options);
      GameRun run(options);
      run.headless().resize(phone.width, phone.height);
      run.advance(0.5);
      screen.open(run);
      run.advance(0.5);
      const float scale = run.headless().letterbox().scale;
      const platform::ScreenSize logical = run.headless().letterbox().screen;
      EXPECT_EQ(logical.landscape(), phone.width > phone.height);
      const Rect whole{0, 0, logical.w, logical.h};
      const Rect banner = platform::draw::bannerRect(platform::AdSize::banner(),
                                                     platform::AdPosition::Bottom, logical);

      const std::vector<SceneObject*> controls = reachable(run);
      ASSERT_FALSE(controls.empty());
      for (std::size_t i = 0; i < controls.size(); ++i) {
        const Rect r = controls[i]->worldRect();
        SCOPED_TRACE(describe(*controls[i]));
        EXPECT_GE(r.w * scale, kFingertip);
        EXPECT_GE(r.h * scale, kFingertip);
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= whole.w && r.y + r.h <= whole.h)
            << "off the screen";
        const auto& box = run.headless().letterbox();
        const float width = static_cast<float>(phone.width);
        const float height = static_cast<float>(phone.height);
        EXPECT_GE(std::min({box.pixelX(r.x), box.pixelY(r.y), width - box.pixelX(r.x + r.w),
                            height - box.pixelY(r.y + r.h)}),
                  kApart)
            << "too near an edge of the screen";
        EXPECT_GE(apart(r, banner) * scale, kApart) << "under or too close to the banner";
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
          EXPECT_GE(apart(r, controls[j]->worldRect()) * scale, kApart)
              << "too close to " << describe(*controls[j]);
        }
      }
    }
  }
}

// The first game's lesson line has room of its own: it covers no clue card, no answer slot and
// no control, and lies on the screen.
TEST(ScreenLayout, TheFirstGamesLessonCoversNothing) {
  for (const Phone& phone : kPhones) {
    SCOPED_TRACE(phone.name);
    GameRun run;  // a first game: level 1 with its lesson
    run.headless().resize(phone.width, phone.height);
    run.advance(0.5);
    ASSERT_TRUE(play::shown(run, "lesson"));
    const Rect lesson = run.widget("lesson").worldRect();
    const platform::ScreenSize logical = run.headless().letterbox().screen;
    EXPECT_TRUE(lesson.x >= 0 && lesson.y >= 0 && lesson.x + lesson.w <= logical.w &&
                lesson.y + lesson.h <= logical.h)
        << "off the screen";
    std::vector<SceneObject*> covered = reachable(run);
    for (int c = 1; c <= 4; ++c) covered.push_back(&run.widget("clue" + std::to_string(c)));
    for (SceneObject* other : covered) {
      EXPECT_FALSE(overlaps(lesson, other->worldRect())) << "over " << describe(*other);
    }
  }
}

TEST(ScreenLayout, TheAdvertsCloseControlIsAFingertipWideInsideItsCorner) {
  for (const Phone& phone : kPhones) {
    SCOPED_TRACE(phone.name);
    const auto box = platform::draw::Letterbox::fit(phone.width, phone.height);
    const Rect close = platform::draw::adCloseControl(box.screen);
    EXPECT_GE(close.w * box.scale, kFingertip);
    EXPECT_GE(close.h * box.scale, kFingertip);
    EXPECT_GE(close.x, box.screen.w / 2);
    EXPECT_LE(close.x + close.w, box.screen.w);
    EXPECT_GE(close.y, 0);
    EXPECT_GE(static_cast<float>(phone.width) - box.pixelX(close.x + close.w), kApart);
    EXPECT_GE(box.pixelY(close.y), kApart);
    EXPECT_LE(close.y + close.h, box.screen.h / 4);
  }
}

// The desktop window opens in the monitor's shape, as large as nine tenths of its work area
// allows and no larger than the logical screen.
TEST(ScreenLayout, TheDesktopWindowOpensInTheShapeOfItsMonitor) {
  const struct {
    int areaW, areaH;
    platform::draw::WindowSize expected;
  } rows[] = {
      {1366, 768, {1228, 691}},   // a laptop: landscape, fitting the height
      {1920, 1080, {1280, 720}},  // large enough for the logical screen itself
      {1080, 1920, {720, 1280}},  // a monitor turned upright
      {768, 1366, {691, 1228}},
      {1280, 1024, {1152, 648}},  // a squarer monitor: fitting the width
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.areaW) + " x " + std::to_string(row.areaH));
    EXPECT_EQ(platform::draw::firstWindowSize(row.areaW, row.areaH), row.expected);
  }
}

// What a player sees of a widget besides its place.
struct Shown {
  SceneObject* object;
  bool active;
  std::string text;
  std::string tag;
  bool interactable;
  std::string sprite;
  bool operator==(const Shown&) const = default;
};

void snapshot(SceneObject& node, std::vector<Shown>& out) {
  out.push_back({&node, node.active, node.text ? play::utf8(node.text->text) : "", node.tag,
                 node.button && node.button->interactable,
                 node.image ? node.image->sprite.path : ""});
  for (const auto& child : node.children()) snapshot(*child, out);
}

std::vector<Shown> shownTree(GameRun& run) {
  std::vector<Shown> out;
  snapshot(run.headless().scene().root(), out);
  return out;
}

// Mid-level, a letter placed and the pause panel open, the phone turns on its side and back:
// the same widgets show the same things, only their rectangles move, nothing is saved, and
// play goes on in the new layout.
TEST(ScreenLayout, TurningThePhoneMovesTheSameWidgetsAndChangesNothingElse) {
  GameRun run;
  run.headless().resize(360, 740);
  run.advance(0.5);
  ASSERT_TRUE(run.spell(run.game().board().answer.substr(0, 1)));
  ASSERT_TRUE(run.tap("openPauseCanvas"));
  run.advance(0.5);
  const std::vector<Shown> before = shownTree(run);
  const Rect letterUpright = run.letterButton(14).worldRect();
  const int saves = play::savesWritten(run);

  run.headless().resize(844, 390);
  run.advance(0.5);
  EXPECT_EQ(shownTree(run), before);
  EXPECT_NE(run.letterButton(14).worldRect().x, letterUpright.x);
  EXPECT_EQ(play::savesWritten(run), saves);

  // Play goes on on its side: the panel closes, the answer is finished by taps.
  ASSERT_TRUE(run.tap("closePauseCanvas"));
  run.advance(1);
  ASSERT_TRUE(run.spell(run.game().board().answer.substr(1)));
  run.advance(2.5);
  EXPECT_TRUE(play::shown(run, "NextButton"));

  run.headless().resize(360, 740);
  run.advance(0.1);
  const Rect back = run.letterButton(14).worldRect();
  EXPECT_FLOAT_EQ(back.x, letterUpright.x);
  EXPECT_FLOAT_EQ(back.y, letterUpright.y);
}

}  // namespace
