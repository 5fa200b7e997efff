// The widget tree: lookups, templates, destruction, row layout, hit-testing, taps, animators.
#include "platform/widget.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/frame_loop.h"

namespace {

using platform::Animator;
using platform::Engine;
using platform::Layout;
using platform::Rect;
using platform::Scene;
using platform::SceneObject;

SceneObject& button(SceneObject& parent, std::string name, Rect rect, int* taps = nullptr) {
  SceneObject& b = parent.addChild(std::move(name));
  b.rect = rect;
  b.button.emplace();
  if (taps != nullptr) b.button->onTap = [taps](SceneObject&) { ++*taps; };
  return b;
}

TEST(Widget, FindLooksAtItselfFirstThenDepthFirst) {
  SceneObject root("root");
  SceneObject& a = root.addChild("a");
  SceneObject& deep = a.addChild("x").addChild("target");
  root.addChild("target");              // a later sibling of `a`
  SceneObject& same = a.addChild("a");  // a child with its parent's name

  EXPECT_EQ(root.find("target"), &deep);  // depth-first: a's subtree before a's sibling
  EXPECT_EQ(a.find("a"), &a);             // the object itself before its children
  EXPECT_EQ(same.find("a"), &same);
  EXPECT_EQ(a.find("missing"), nullptr);

  // The part lookups follow the same order.
  deep.text.emplace();
  root.children().back()->text.emplace();
  EXPECT_EQ(root.findText(), &deep);
  a.text.emplace();
  EXPECT_EQ(root.findText(), &a);
  same.animator.emplace();
  EXPECT_EQ(root.findAnimator(), &*same.animator);
}

TEST(Widget, InstantiateCopiesTheSubtreeWithHandlersAndLocalPlacement) {
  int taps = 0;
  SceneObject prefab("slot");
  prefab.rect = {10, 20, 80, 90};
  prefab.tag = "t1";
  prefab.button.emplace();
  prefab.button->onTap = [&taps](SceneObject&) { ++taps; };
  prefab.animator.emplace();
  prefab.animator->setBool("start", true);
  SceneObject& label = prefab.addChild("label");
  label.rect = {5, 6, 70, 40};
  platform::setText(label, u"\u04E9");
  label.text->tag = "b3";

  SceneObject root("root");
  SceneObject& panel = root.addChild("panel");
  panel.rect = {100, 200, 400, 400};
  SceneObject& copy = platform::instantiate(prefab, panel);

  ASSERT_EQ(copy.parent(), &panel);
  ASSERT_EQ(panel.children().size(), 1u);
  EXPECT_EQ(copy.name, "slot");
  EXPECT_EQ(copy.tag, "t1");
  EXPECT_TRUE(copy.animator->getBool("start"));
  const Rect world = copy.worldRect();
  EXPECT_EQ(world.x, 110);
  EXPECT_EQ(world.y, 220);
  EXPECT_EQ(world.w, 80);
  EXPECT_EQ(world.h, 90);

  ASSERT_EQ(copy.children().size(), 1u);
  SceneObject& copiedLabel = *copy.children()[0];
  EXPECT_NE(&copiedLabel, &label);
  EXPECT_EQ(copiedLabel.parent(), &copy);
  EXPECT_EQ(platform::textOf(copiedLabel), u"\u04E9");
  EXPECT_EQ(copiedLabel.text->tag, "b3");
  EXPECT_EQ(copiedLabel.worldRect().x, 115);
  EXPECT_EQ(copiedLabel.worldRect().y, 226);

  copy.button->onTap(copy);
  EXPECT_EQ(taps, 1);

  // A deep copy: changing it leaves the template alone.
  platform::setText(copiedLabel, u"x");
  copy.addChild("extra");
  EXPECT_EQ(platform::textOf(label), u"\u04E9");
  EXPECT_EQ(prefab.children().size(), 1u);
  EXPECT_EQ(prefab.parent(), nullptr);
}

TEST(Widget, DestroyDetachesNowAndFreesAtCollection) {
  SceneObject root("root");
  SceneObject& panel = root.addChild("panel");
  SceneObject& slot = panel.addChild("slot");
  SceneObject& label = slot.addChild("label");
  panel.addChild("other");

  slot.destroy();
  EXPECT_TRUE(slot.destroyed());
  EXPECT_EQ(root.find("slot"), nullptr);
  EXPECT_EQ(root.find("label"), nullptr);
  ASSERT_EQ(panel.children().size(), 1u);
  EXPECT_EQ(panel.children()[0]->name, "other");

  // Still valid until the end of the frame, and no longer shown, children included.
  EXPECT_EQ(slot.name, "slot");
  EXPECT_EQ(label.name, "label");
  EXPECT_FALSE(slot.activeInHierarchy());
  EXPECT_FALSE(label.activeInHierarchy());

  slot.destroy();   // a second destroy is harmless
  label.destroy();  // so is destroying a child of a destroyed object
  root.collectGarbage();
  EXPECT_EQ(panel.children().size(), 1u);
  EXPECT_TRUE(panel.activeInHierarchy());
}

TEST(Widget, RowCentresItsActiveChildren) {
  SceneObject root("root");
  SceneObject& row = root.addChild("row");
  row.rect = {100, 200, 500, 100};
  row.layout = Layout::Row;
  row.spacing = 10;
  const struct {
    const char* name;
    float w, h;
    bool active;
  } children[] = {
      {"a", 100, 40, true}, {"hidden", 50, 40, false}, {"b", 80, 60, true}, {"c", 60, 40, true}};
  for (const auto& c : children) {
    SceneObject& child = row.addChild(c.name);
    child.rect = {999, 999, c.w, c.h};  // a Row parent ignores the child's own position
    child.active = c.active;
  }
  SceneObject& icon = row.find("b")->addChild("icon");
  icon.rect = {5, 5, 10, 10};

  // Active widths 100 + 80 + 60 and two gaps of 10: 260 wide, starting (500 - 260) / 2 in.
  const struct {
    const char* name;
    Rect world;
  } expected[] = {
      {"a", {220, 230, 100, 40}},
      {"b", {330, 220, 80, 60}},
      {"c", {420, 230, 60, 40}},
      {"icon", {335, 225, 10, 10}},  // a grandchild sits inside its placed parent
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(e.name);
    const Rect r = row.find(e.name)->worldRect();
    EXPECT_FLOAT_EQ(r.x, e.world.x);
    EXPECT_FLOAT_EQ(r.y, e.world.y);
    EXPECT_FLOAT_EQ(r.w, e.world.w);
    EXPECT_FLOAT_EQ(r.h, e.world.h);
  }

  // A hidden child of a row with nothing shown sits in its middle.
  SceneObject& empty = root.addChild("empty");
  empty.rect = {0, 0, 300, 100};
  empty.layout = Layout::Row;
  SceneObject& alone = empty.addChild("alone");
  alone.rect = {0, 0, 100, 40};
  alone.active = false;
  EXPECT_FLOAT_EQ(alone.worldRect().x, 100);
  EXPECT_FLOAT_EQ(alone.worldRect().y, 30);

  // Showing the hidden child makes room for it.
  row.find("hidden")->active = true;
  EXPECT_FLOAT_EQ(row.find("a")->worldRect().x, 190);
  EXPECT_FLOAT_EQ(row.find("hidden")->worldRect().x, 300);
  EXPECT_FLOAT_EQ(row.find("c")->worldRect().x, 450);
}

// A row wider than its parent wraps into as few rows as fit, of equal length with the last
// one shorter, each centred, the rows centred in the parent's height and `spacing` apart.
TEST(Widget, RowTooWideForItsParentWrapsIntoCentredRows) {
  const struct {
    const char* name;
    int children;
    float parentWidth;
    // The place of the first and the last child, relative to the parent.
    float firstX, firstY, lastX, lastY;
  } cases[] = {
      // 7 x 88 + 6 x 16 = 712: one row, as before.
      {"seven fit", 7, 720, 4, 52, 628, 52},
      // Nine need two rows: five and four.
      {"nine wrap in two", 9, 720, 108, 0, 472, 104},
      // Fourteen in 400: three per row would be 296 wide, four 400: four rows of 4, 4, 4, 2.
      {"fourteen in four rows", 14, 400, 0, -104, 208, 208},
      // Always at least one child a row, however narrow the parent.
      {"narrower than a child", 2, 50, -19, 0, -19, 104},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject root("root");
    SceneObject& row = root.addChild("row");
    row.rect = {0, 0, c.parentWidth, 192};
    row.layout = Layout::Row;
    row.spacing = 16;
    for (int i = 0; i < c.children; ++i) row.addChild("slot").rect = {0, 0, 88, 88};
    const Rect first = row.children().front()->worldRect();
    const Rect last = row.children().back()->worldRect();
    EXPECT_FLOAT_EQ(first.x, c.firstX);
    EXPECT_FLOAT_EQ(first.y, c.firstY);
    EXPECT_FLOAT_EQ(last.x, c.lastX);
    EXPECT_FLOAT_EQ(last.y, c.lastY);
  }
}

// A screen with overlapping buttons and a modal dialog, hit-tested point by point.
class HitTest : public ::testing::Test {
 protected:
  HitTest() {
    root.rect = {0, 0, platform::kLogicalWidth, platform::kLogicalHeight};
    button(root, "back", {0, 0, 200, 200});
    button(root, "front", {100, 100, 200, 200});  // later sibling: drawn over "back"
    SceneObject& parent = button(root, "parent", {400, 0, 300, 300});
    button(parent, "child", {0, 0, 100, 100});  // a child is drawn over its parent
    button(root, "under", {0, 400, 200, 200});
    button(root, "off", {0, 400, 100, 100}).button->interactable = false;
    button(root, "hidden", {100, 400, 100, 100}).active = false;
    SceneObject& closed = root.addChild("closedPanel");
    closed.rect = {0, 400, 720, 400};
    button(closed, "inClosed", {0, 0, 720, 400});
    button(root, "wide", {-100, 1000, 920, 400});  // reaches past every edge of the screen

    SceneObject& dialog = root.addChild("dialog");
    dialog.modal = true;
    dialog.active = false;
    dialog.rect = {100, 700, 500, 200};
    button(dialog, "ok", {50, 50, 100, 50});
    root.find("closedPanel")->active = false;
  }

  const char* hit(float x, float y) {
    SceneObject* target = platform::hitTest(root, x, y);
    return target == nullptr ? "" : target->name.c_str();
  }

  SceneObject root{"root"};
};

TEST_F(HitTest, TopmostActiveInteractableButtonWins) {
  const struct {
    float x, y;
    const char* expected;
  } cases[] = {
      {50, 50, "back"},     {150, 150, "front"},  // overlap: the later sibling is on top
      {250, 250, "front"},  {450, 50, "child"},   // the child covers its parent
      {650, 250, "parent"}, {50, 450, "under"},   // "off" is not interactable and is passed over
      {150, 450, "under"},                        // "hidden" is inactive
      {350, 450, ""},                             // the inactive panel hides its button
      {350, 350, ""},                             // nothing there
      {0, 1000, "wide"},    {719.5f, 1279.5f, "wide"},
      {-0.5f, 1100, ""},  // the letterbox bars: outside the logical screen
      {720, 1100, ""},      {360, 1280, ""},
      {360, -1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "tap at " << c.x << "," << c.y);
    EXPECT_STREQ(hit(c.x, c.y), c.expected);
  }
}

TEST_F(HitTest, ActiveModalPanelSwallowsTapsBeneathButNotToItsChildren) {
  root.find("dialog")->active = true;
  EXPECT_STREQ(hit(50, 50), "");  // beneath the dialog's area and elsewhere alike
  EXPECT_STREQ(hit(450, 50), "");
  EXPECT_STREQ(hit(200, 800), "");  // the dialog's own background
  EXPECT_STREQ(hit(200, 775), "ok");
  root.find("ok")->button->interactable = false;
  EXPECT_STREQ(hit(200, 775), "");  // a disabled child does not let the tap through
  root.find("dialog")->active = false;
  EXPECT_STREQ(hit(50, 50), "back");
}

// No ads: nothing ever covers the game.
struct NoAds : platform::AdScreen {
  bool covering() const override { return false; }
};

// The loop's tap reaches a widget only when a player's tap at its centre would.
TEST(Widget, LoopTapReachesOnlyWhatAPlayerCouldTap) {
  int underTaps = 0, okTaps = 0, hiddenTaps = 0;
  Engine engine([&](int index, double now) {
    auto scene = std::make_unique<Scene>(index, now);
    SceneObject& root = scene->root();
    button(root, "under", {100, 100, 200, 100}, &underTaps);
    button(root, "hidden", {400, 100, 200, 100}, &hiddenTaps).active = false;
    SceneObject& panel = root.addChild("panel");
    panel.active = false;
    button(panel, "inPanel", {400, 400, 100, 100}, &hiddenTaps);
    SceneObject& dialog = root.addChild("dialog");
    dialog.modal = true;
    dialog.active = false;
    dialog.rect = {0, 600, 720, 400};
    button(dialog, "ok", {300, 100, 100, 100}, &okTaps);
    return scene;
  });
  engine.start(0);
  NoAds noAds;
  platform::FrameLoop loop(engine, noAds, nullptr);
  SceneObject& root = engine.scene().root();
  SceneObject& under = *root.find("under");
  SceneObject& dialog = *root.find("dialog");

  EXPECT_TRUE(loop.tap(under));
  EXPECT_EQ(underTaps, 1);
  EXPECT_FALSE(loop.tap(*root.find("hidden")));
  EXPECT_FALSE(loop.tap(*root.find("inPanel")));
  EXPECT_EQ(hiddenTaps, 0);

  dialog.active = true;
  EXPECT_FALSE(loop.tap(under));
  EXPECT_EQ(underTaps, 1);
  EXPECT_TRUE(loop.tap(*root.find("ok")));
  EXPECT_EQ(okTaps, 1);

  dialog.active = false;
  bool adShown = true;
  engine.setInputBlocker([&] { return adShown; });
  EXPECT_FALSE(loop.tap(under));
  adShown = false;
  EXPECT_TRUE(loop.tap(under));
  EXPECT_EQ(underTaps, 2);

  // A widget outside the scene's tree (a template, a destroyed object) cannot be tapped.
  SceneObject loose("loose");
  loose.rect = {100, 100, 200, 100};
  loose.button.emplace();
  EXPECT_FALSE(loop.tap(loose));
  under.destroy();
  EXPECT_FALSE(loop.tap(under));
  EXPECT_EQ(underTaps, 2);
}

TEST(Widget, AnimatorAgeResetsOnlyWhenAValueChanges) {
  Animator animator;
  EXPECT_FALSE(animator.getBool("start"));
  EXPECT_GT(animator.age("start"), 1000.0);

  animator.setBool("exit", false);  // false is what it already read: not a change
  EXPECT_GT(animator.age("exit"), 1000.0);

  animator.setBool("start", true);
  EXPECT_TRUE(animator.getBool("start"));
  EXPECT_EQ(animator.age("start"), 0.0);
  animator.advance(0.25);
  animator.setBool("start", true);  // the same value again
  EXPECT_DOUBLE_EQ(animator.age("start"), 0.25);
  animator.advance(0.25);
  animator.setBool("start", false);
  EXPECT_FALSE(animator.getBool("start"));
  EXPECT_EQ(animator.age("start"), 0.0);
  animator.advance(0.5);
  EXPECT_DOUBLE_EQ(animator.age("start"), 0.5);
}

}  // namespace
