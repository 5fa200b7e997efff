// Keyboard focus: the order Tab and the arrows follow, trapping inside a modal panel, and how
// the engine activates the focused control and lets go of the focus.
#include "platform/keyboard_focus.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/frame_loop.h"

namespace {

using platform::Engine;
using platform::FocusMove;
using platform::FrameLoop;
using platform::Input;
using platform::KeyPress;
using platform::Rect;
using platform::Scene;
using platform::SceneObject;

// Two rows of three 100-unit buttons, 100 apart; "b" takes no taps. A hidden modal panel holds
// "yes" and "no". Every tap is counted by name; Enter names "d" when no control has the focus.
struct Board {
  std::map<std::string, int> taps;
  Scene* scene = nullptr;

  std::unique_ptr<Scene> build(int index, double now) {
    auto built = std::make_unique<Scene>(index, now);
    SceneObject& root = built->root();
    const char* names[] = {"a", "b", "c", "d", "e", "f"};
    for (int k = 0; k < 6; ++k) {
      add(root, names[k],
          {static_cast<float>(k % 3) * 200, static_cast<float>(k / 3) * 200, 100, 100});
    }
    root.find("b")->button->interactable = false;
    SceneObject& dialog = root.addChild("dialog");
    dialog.rect = {0, 0, 720, 1280};
    dialog.modal = true;
    dialog.active = false;
    add(dialog, "yes", {100, 600, 200, 90});
    add(dialog, "no", {400, 600, 200, 90});
    SceneObject* d = root.find("d");
    built->onKey(
        [d](const KeyPress& key) { return key.kind == KeyPress::Kind::Enter ? d : nullptr; });
    scene = built.get();
    return built;
  }

  void add(SceneObject& parent, const char* name, Rect rect) {
    SceneObject& b = parent.addChild(name);
    b.rect = rect;
    b.button.emplace();
    b.button->onTap = [this, name](SceneObject&) { ++taps[name]; };
  }

  SceneObject* find(const std::string& name) {
    return name.empty() ? nullptr : scene->root().find(name);
  }
  std::string nameOf(const SceneObject* object) { return object ? object->name : "(none)"; }
};

TEST(KeyboardFocus, TabAndArrowsMoveAmongReachableControlsAndStayInsideAnOpenDialog) {
  const struct {
    bool dialogOpen;
    const char* from;  // "" for no focus
    FocusMove move;
    const char* to;
  } rows[] = {
      {false, "", FocusMove::Next, "a"},
      {false, "a", FocusMove::Next, "c"},  // past the control that takes no taps
      {false, "f", FocusMove::Next, "a"},  // around the end
      {false, "", FocusMove::Previous, "f"},
      {false, "a", FocusMove::Previous, "f"},
      {false, "b", FocusMove::Next, "c"},  // a locked control still marks its place
      {false, "b", FocusMove::Previous, "a"},
      {false, "a", FocusMove::Right, "c"},
      {false, "a", FocusMove::Down, "d"},
      {false, "d", FocusMove::Up, "a"},
      {false, "f", FocusMove::Left, "e"},
      {false, "e", FocusMove::Right, "f"},
      {false, "c", FocusMove::Right, "c"},  // nothing further: the focus stays
      {false, "b", FocusMove::Down, "e"},   // from a locked control's place
      {false, "", FocusMove::Right, "a"},
      {false, "", FocusMove::Up, "f"},
      {true, "a", FocusMove::Next, "yes"},  // beneath the dialog: into it
      {true, "a", FocusMove::Down, "yes"},
      {true, "no", FocusMove::Next, "yes"},  // around, inside the dialog
      {true, "yes", FocusMove::Previous, "no"},
      {true, "yes", FocusMove::Right, "no"},
      {true, "yes", FocusMove::Up, "yes"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.from) + " -> " + row.to + (row.dialogOpen ? " (dialog)" : ""));
    Board board;
    auto scene = board.build(0, 0);
    board.find("dialog")->active = row.dialogOpen;
    SceneObject* to = platform::moveFocus(platform::focusCandidates(scene->root()),
                                          board.find(row.from), row.move);
    EXPECT_EQ(board.nameOf(to), row.to);
  }
}

TEST(KeyboardFocus, NothingReachableMeansNoFocus) {
  SceneObject root("root");
  SceneObject& locked = root.addChild("locked");
  locked.rect = {0, 0, 100, 100};
  locked.button.emplace();
  locked.button->interactable = false;
  EXPECT_EQ(platform::moveFocus(platform::focusCandidates(root), nullptr, FocusMove::Next),
            nullptr);
  EXPECT_EQ(platform::moveFocus({}, nullptr, FocusMove::Left), nullptr);
}

TEST(KeyboardFocus, EnterAndSpaceTapTheFocusedControlElseTheKeysKeepTheirMeaning) {
  Board board;
  Engine engine([&board](int index, double now) { return board.build(index, now); });
  engine.start(0);
  const auto press = [&engine](KeyPress::Kind kind) { return engine.key({kind, 0}); };

  EXPECT_EQ(engine.focused(), nullptr) << "no focus until a key gives it";
  EXPECT_TRUE(press(KeyPress::Kind::Enter));
  EXPECT_EQ(board.taps["d"], 1) << "Enter without a focus taps what the scene names";
  EXPECT_FALSE(press(KeyPress::Kind::Space)) << "Space without a focus does nothing";

  EXPECT_TRUE(press(KeyPress::Kind::Tab));
  EXPECT_TRUE(press(KeyPress::Kind::Tab));
  EXPECT_EQ(board.nameOf(engine.focused()), "c");
  EXPECT_TRUE(press(KeyPress::Kind::Enter));
  EXPECT_TRUE(press(KeyPress::Kind::Space));
  EXPECT_EQ(board.taps["c"], 2);
  EXPECT_EQ(board.taps["d"], 1);

  // A control that stops taking taps keeps the focus, and Enter and Space do nothing on it.
  board.find("c")->button->interactable = false;
  EXPECT_EQ(board.nameOf(engine.focused()), "c");
  EXPECT_FALSE(press(KeyPress::Kind::Enter));
  EXPECT_FALSE(press(KeyPress::Kind::Space));
  board.find("c")->button->interactable = true;

  // A control retired for good hands the focus on to the next one, and Tab passes it by.
  board.find("b")->button->retired = true;
  ASSERT_TRUE(engine.setFocus(*board.find("a")));
  EXPECT_TRUE(press(KeyPress::Kind::Tab));
  EXPECT_EQ(board.nameOf(engine.focused()), "c");
  ASSERT_FALSE(engine.setFocus(*board.find("b")));
  board.find("c")->button->retired = true;
  EXPECT_EQ(board.nameOf(engine.focused()), "d") << "retired while it had the focus";
  board.find("b")->button->retired = board.find("c")->button->retired = false;
  ASSERT_TRUE(engine.setFocus(*board.find("c")));

  // A dialog opening over the focused control takes the focus to its first control; Enter
  // taps that, and once the dialog is gone the focus is back where it was.
  board.find("dialog")->active = true;
  EXPECT_EQ(board.nameOf(engine.focused()), "yes");
  EXPECT_TRUE(press(KeyPress::Kind::BackTab));
  EXPECT_EQ(board.nameOf(engine.focused()), "no");
  EXPECT_TRUE(press(KeyPress::Kind::Enter));
  EXPECT_EQ(board.taps["no"], 1);
  EXPECT_EQ(board.taps["c"], 2);
  EXPECT_FALSE(engine.setFocus(*board.find("a"))) << "beneath the dialog";
  board.find("dialog")->active = false;
  EXPECT_EQ(board.nameOf(engine.focused()), "c");
  EXPECT_TRUE(engine.setFocus(*board.find("a")));

  // A new scene starts without a focus.
  engine.loadScene(0);
  engine.frame(0.016);
  EXPECT_EQ(engine.focused(), nullptr);
}

TEST(KeyboardFocus, APressOfThePointerEndsTheFocus) {
  struct NoAds : platform::AdScreen {
    bool covering() const override { return false; }
  } ads;
  Board board;
  Engine engine([&board](int index, double now) { return board.build(index, now); });
  engine.start(0);
  FrameLoop loop(engine, ads, nullptr);
  loop.pass(0.016, {Input::keyPress({KeyPress::Kind::Tab, 0})});
  EXPECT_EQ(board.nameOf(engine.focused()), "a");
  loop.pass(0.016, {Input::down(1, 250, 250), Input::up(1, 250, 250)});
  EXPECT_EQ(board.taps["e"], 1);
  EXPECT_EQ(engine.focused(), nullptr);
}

}  // namespace
