// The table of the game scene's dialogs: every row builds a dialog with its way out, bound as
// the row says, and a row without a way out cannot be built.
#include "app/scene/dialogs.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

#include "app/scene/scene_kit.h"
#include "dialog_paths.h"
#include "play_helpers.h"

namespace {

using game_fixture::GameRun;
using platform::SceneObject;

// Each row's panel is on the scene, named once; its closer is on the panel and its opener, if
// any, somewhere on the scene; its closer hides it, after its closing animation.
TEST(Dialogs, EveryRowBuildsItsPanelWithItsOpenerAndItsCloser) {
  std::set<std::string> panels;
  for (const scenes::Dialog& dialog : scenes::gameDialogs()) {
    SCOPED_TRACE(dialog.panel);
    EXPECT_TRUE(panels.insert(dialog.panel).second) << "named twice";
    GameRun run;
    run.advance(2);
    SceneObject& root = run.headless().scene().root();
    SceneObject& panel = run.widget(dialog.panel);
    EXPECT_TRUE(panel.modal);
    EXPECT_FALSE(play::shown(run, dialog.panel));
    ASSERT_NE(panel.find(dialog.closer), nullptr);
    if (dialog.opener != nullptr) {
      EXPECT_NE(root.find(dialog.opener), nullptr);
      EXPECT_EQ(panel.find(dialog.opener), nullptr) << "its opener lies outside it";
    }

    dialog_paths::open(root, dialog,
                       [&run](const char* control) { ASSERT_TRUE(run.tap(control)) << control; });
    ASSERT_TRUE(play::shown(run, dialog.panel));
    ASSERT_TRUE(run.tap(dialog.closer));
    run.advance(rules::kCloseDelay);
    EXPECT_FALSE(play::shown(run, dialog.panel));
  }
}

void titleOnly(scenes::DialogCard& card) {
  scene_kit::label(card.card, "title", {0, 0, 100, 40}, "?", 30);
}

void titleAndCloser(scenes::DialogCard& card) {
  titleOnly(card);
  card.closer({0, 50, 100, 90}, scene_kit::palette::kMuted, 30);
}

TEST(Dialogs, ARowWithoutAWayOutCannotBeBuilt) {
  const scenes::Dialog base = scenes::gameDialogs().front();
  struct Case {
    const char* name;
    const char* closer;
    void (Game::*close)();
    void (*content)(scenes::DialogCard&);
    bool builds;
  };
  const Case cases[] = {
      {"closer, its handler and content that puts it", "closeIt", base.close, titleAndCloser, true},
      {"no closer named", nullptr, base.close, titleAndCloser, false},
      {"no close handler", "closeIt", nullptr, titleAndCloser, false},
      {"content that puts no closer", "closeIt", base.close, titleOnly, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameRun run;
    SceneObject parent("parent");
    GameWidgets widgets;
    scenes::Dialog row = base;
    row.panel = "newDialog";
    row.closer = c.closer;
    row.close = c.close;
    row.content = c.content;
    if (c.builds) {
      SceneObject& panel = scenes::buildDialog(parent, run.game(), widgets, row);
      EXPECT_EQ(panel.name, "newDialog");
      EXPECT_NE(panel.find("closeIt"), nullptr);
    } else {
      EXPECT_THROW(scenes::buildDialog(parent, run.game(), widgets, row), std::logic_error);
    }
  }
}

}  // namespace
