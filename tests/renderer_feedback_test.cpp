// The tree renderer's feedback, drawn through a recording painter: locked buttons faded, the
// shake of a wrong answer, the breathing of a prompt, and reduced motion, which turns every
// growing, shrinking and shaking into a fade.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/animation_names.h"
#include "platform/draw/tree_renderer.h"
#include "platform/text.h"
#include "recording_painter.h"

namespace {

using platform::Color;
using platform::Rect;
using platform::SceneObject;
using platform::draw::TreeRenderer;
using recording_painter::Drawn;
using recording_painter::RecordingPainter;
namespace animation = platform::animation;

constexpr Color kInk{52, 48, 74, 255};
constexpr float kLocked = 0.45f;

// The renderer holds on to the painter, so the painter must be declared first: members are built
// in this order and destroyed in reverse.
struct Screen {
  SceneObject root{"Scene"};
  RecordingPainter painter;
  TreeRenderer renderer{painter};

  Screen() { root.rect = {0, 0, 720, 1280}; }
  void draw(double now = 0) {
    // Clearing first means that `calls` holds one frame only, so a lookup can't find something
    // drawn in an earlier one.
    painter.calls.clear();
    renderer.draw(root, now, nullptr);
  }
};

SceneObject& child(SceneObject& parent, const std::string& name, Rect rect) {
  SceneObject& object = parent.addChild(name);
  object.rect = rect;
  return object;
}

// A button with an image and a label child, as the scenes make them.
SceneObject& button(SceneObject& parent, const std::string& sprite, const std::string& caption) {
  SceneObject& b = child(parent, "button", {100, 100, 90, 90});
  b.image = platform::ImagePart{{sprite}, {200, 100, 50, 255}, 18};
  b.button = platform::ButtonPart{};
  // The label is a child with its own text, so the tests can check that what happens to the button
  // reaches what is inside it.
  SceneObject& label = child(b, "Text", {0, 0, 90, 90});
  label.text = platform::TextPart{platform::u16(caption), {}, 40, kInk, true};
  return b;
}

TEST(RendererFeedback, AButtonThatTakesNoTapsIsDrawnFadedUnlessItsLockIsItsSettledState) {
  // Fading needs both flags: the button takes no taps and fadedWhenLocked is set. The last row is
  // locked as well but stays at full opacity, because that flag is off.
  const struct {
    const char* name;
    bool interactable;
    bool fadedWhenLocked;
    const char* sprite;  // "" for a flat fill
    const char* caption;
    float alpha;
  } cases[] = {
      {"a live letter", true, true, "Sprites/key", "А", 1},
      {"a letter locked while reveal mode waits", false, true, "Sprites/key", "А", kLocked},
      {"a key used up", false, true, "Sprites/key", "", kLocked},
      {"a flat control locked", false, true, "", "Жардам", kLocked},
      {"a letter given for good", false, false, "Sprites/slot", "К", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Screen screen;
    SceneObject& b = button(screen.root, c.sprite, c.caption);
    b.button->interactable = c.interactable;
    b.button->fadedWhenLocked = c.fadedWhenLocked;
    screen.draw();
    EXPECT_FLOAT_EQ(screen.painter.drawn(*c.sprite ? c.sprite : "fill").alpha, c.alpha);
    if (*c.caption) {
      // The recorded opacity is the product of the groups around the text, so this also catches a
      // fade applied twice, once for the button and once for its label: 0.45 * 0.45 would give
      // 0.2025.
      EXPECT_FLOAT_EQ(screen.painter.drawn(c.caption).alpha, c.alpha);
    }
  }
}

// A row of two letters that shakes; `age` seconds after the shake began.
struct ShakenRow {
  Screen screen;
  // Refers into `screen`, which therefore has to be declared before it.
  SceneObject& row = child(screen.root, "row", {200, 600, 320, 100});
  ShakenRow(bool reducedMotion, double age) {
    screen.renderer.setReducedMotion(reducedMotion);
    // The row never gets the appear flag here. If it were hidden until then, there would be no
    // resting frame to compare with.
    row.animator.emplace().hiddenUntilAppear = false;
    for (const char* letter : {"Ф", "Ш"}) {
      SceneObject& slot = child(row, letter, {0, 0, 68, 84});
      slot.text = platform::TextPart{platform::u16(letter), {}, 44, kInk, true};
    }
    // Leaves the resting frame in the painter, where the test picks up the position before the
    // shake.
    screen.draw();  // before the shake
    row.animator->setBool(animation::kShake, true);
    // The shake's age comes from the animator's own clock; the frame time passed to draw() stays
    // 0.
    row.animator->advance(age);
  }
};

TEST(RendererFeedback, AShakeMovesARowSidewaysAndFlashesItsLettersBeforeTheyComeBack) {
  enum class Tint { Own, Warning, Between };
  // With full motion the row moves early on, is still again by 0.5 s with the letters in the
  // warning colour, and is back to its own colour by 1 s. With reduced motion it does not move,
  // and the colour fades in as well as out: Own at 0, Between at 0.05, Warning at 0.3.
  const struct {
    bool reduced;
    double age;
    bool moved;
    Tint tint;
  } cases[] = {
      {false, 0.05, true, Tint::Warning}, {false, 0.3, true, Tint::Warning},
      {false, 0.5, false, Tint::Warning}, {false, 0.75, false, Tint::Between},
      {false, 1.0, false, Tint::Own},     {true, 0.0, false, Tint::Own},
      {true, 0.05, false, Tint::Between}, {true, 0.3, false, Tint::Warning},
      {true, 0.75, false, Tint::Between}, {true, 1.0, false, Tint::Own},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.reduced ? "reduced motion, " : "") + std::to_string(c.age) + " s");
    ShakenRow shaken(c.reduced, c.age);
    // Must be fetched before the next draw, which clears the recorded calls. drawn() returns a
    // copy, so it survives that.
    const Drawn still = shaken.screen.painter.drawn("Ф");
    shaken.screen.draw();
    const Drawn now = shaken.screen.painter.drawn("Ф");
    const Drawn other = shaken.screen.painter.drawn("Ш");

    EXPECT_EQ(now.rect.x != still.rect.x, c.moved) << now.rect.x << " against " << still.rect.x;
    EXPECT_FLOAT_EQ(now.rect.y, still.rect.y);
    EXPECT_EQ(other.color, now.color) << "the whole row turns together";
    const bool own = now.color == kInk;
    // The ink's green is 48 and already passes the second test, so it is the red, 52 in the ink,
    // that tells the two apart. A colour that is neither counts as Between.
    const bool warning = now.color.r > 190 && now.color.g < 50;
    EXPECT_EQ(own, c.tint == Tint::Own);
    EXPECT_EQ(warning, c.tint == Tint::Warning);
    // This holds at age 0 too, where nothing looks different yet: a renderer that reported rest
    // there would get no further frames and the shake would not be seen.
    EXPECT_EQ(shaken.screen.renderer.animating(), c.age < 0.9) << "drawn again until it is over";
  }
}

TEST(RendererFeedback, ReducedMotionFadesWhatWouldPopOrGrowOrShrink) {
  // Each row: what is drawn, how long after it started, and with which motion setting.
  enum class What { PopIn, PanelOpens, PanelCloses, Pulse };
  const struct {
    const char* name;
    What what;
    double age;
    bool reduced;
    bool scaled;  // drawn at a scale other than 1
    float alpha;  // -1: not checked
  } cases[] = {
      {"a pop", What::PopIn, 0.08, false, true, -1},
      {"a pop, reduced", What::PopIn, 0.08, true, false, 0.25f},
      {"a panel opening", What::PanelOpens, 0.11, false, true, 0.5f},
      {"a panel opening, reduced", What::PanelOpens, 0.11, true, false, 0.5f},
      {"a panel closing", What::PanelCloses, 0.2, false, true, 0.5f},
      {"a panel closing, reduced", What::PanelCloses, 0.2, true, false, 0.5f},
      {"a prompt breathing", What::Pulse, 0.7, false, true, 1},
      {"a prompt breathing, reduced", What::Pulse, 0.7, true, false, 1},
      {"a prompt after a few breaths", What::Pulse, 4.9, false, false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Screen screen;
    screen.renderer.setReducedMotion(c.reduced);
    SceneObject& object = child(screen.root, "object", {100, 100, 400, 200});
    // The label is what gets measured. It has no animation of its own, so any scale or fade
    // recorded for it comes from the object around it.
    SceneObject& label = child(object, "label", {0, 0, 400, 200});
    label.text = platform::TextPart{platform::u16("Ачыңыз"), {}, 30, kInk, true};
    double now = 0;
    // Two clocks are in use. Pops, closings and breaths are aged by advancing the animator, while
    // an opening panel is aged by the time between the frame that first showed it and the frame
    // under test.
    switch (c.what) {
      case What::PopIn:
        object.animator.emplace().setBool(animation::kAppear, true);
        object.animator->advance(c.age);
        break;
      case What::PanelOpens:
        object.modal = true;
        screen.draw(0);  // the panel appears
        now = c.age;
        break;
      case What::PanelCloses:
        object.modal = true;
        screen.draw(0);
        object.animator.emplace().setBool(animation::kClose, true);
        object.animator->advance(c.age);
        // Well past the 0.11 s at which an opening panel is half faded in, so the expected 0.5 has
        // to come from the closing.
        now = 1;
        break;
      case What::Pulse:
        // The appear flag is set along with the pulse, so the prompt is shown even if its animator
        // hides it until then.
        object.animator.emplace().setBool(animation::kAppear, true);
        object.animator->setBool(animation::kPulse, true);
        object.animator->advance(c.age);
        break;
    }
    screen.draw(now);
    const Drawn text = screen.painter.drawn("Ачыңыз");
    // An exact comparison works because the recorded scale starts at 1 and changes only when a
    // group multiplies it. Reduced motion must leave it at exactly 1.
    EXPECT_EQ(text.scale != 1, c.scaled) << text.scale;
    if (c.alpha >= 0) {
      EXPECT_NEAR(text.alpha, c.alpha, 0.01);
    }
    if (c.what == What::Pulse) {
      // Scale and redrawing go together here: true at 0.7 s with full motion, false with reduced
      // motion and false at 4.9 s, when the breathing has ended and the screen may rest.
      EXPECT_EQ(screen.renderer.animating(), c.scaled) << "a breath keeps the screen drawing";
    }
  }
}

TEST(RendererFeedback, AnAnimatorHidesItsObjectUntilItAppearsOnlyWhenItIsMeantTo) {
  for (const bool hidden : {true, false}) {
    SCOPED_TRACE(hidden ? "pops in" : "only shakes");
    Screen screen;
    SceneObject& object = child(screen.root, "object", {100, 100, 200, 100});
    object.text = platform::TextPart{platform::u16("Ф"), {}, 30, kInk, true};
    object.animator.emplace().hiddenUntilAppear = hidden;
    screen.draw();
    // Asks drew() and not drawn(), since drawn() fails the test when the text is missing, and
    // missing is the right answer for the hidden case.
    EXPECT_EQ(screen.painter.drew("Ф"), !hidden);
    object.animator->setBool(animation::kAppear, true);
    // A full second on, both kinds must be visible, so the flag decides only what happens before
    // the appearance.
    object.animator->advance(1);
    screen.draw();
    EXPECT_TRUE(screen.painter.drew("Ф"));
  }
}

}  // namespace
