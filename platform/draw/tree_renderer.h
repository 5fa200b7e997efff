// Draws the widget tree with a painter and plays the animations behind the animator
// parameters of platform/animation_names.h: the two appear parameters pop an object in (it
// stays hidden until then), the close parameter shrinks and fades a dialog away, a shake
// shakes an object and flashes its texts in the warning colour, a pulse makes it breathe a
// few times. Modal panels also grow in when they appear, a pressed button sinks a little,
// and a button that takes no taps is drawn faded (unless it asks not to be). With reduced motion (the player's system
// setting) nothing grows, shrinks, shakes or breathes: what would pop in or out fades, and a
// shake only flashes its colour. The same code draws the desktop's window and the page's
// canvas.
#pragma once

#include <optional>
#include <vector>

#include "platform/draw/letterbox.h"
#include "platform/draw/painter.h"
#include "platform/widget.h"

namespace platform::draw {

class TreeRenderer {
 public:
  explicit TreeRenderer(Painter& painter) : painter_(painter) {}

  // Draws `root` as it stands at time `now` (the engine's clock). `pressed` is the button
  // under a pointer held down, or nullptr; `focused` the control with the keyboard focus,
  // ringed above everything, or nullptr.
  void draw(const SceneObject& root, double now, const SceneObject* pressed,
            const SceneObject* focused = nullptr);
  // True while an animation of the renderer's own (a panel growing in, a shake, a pulse) is
  // still playing.
  bool animating() const { return animating_; }
  // A new scene: panels seen before are forgotten.
  void reset() { shown_.clear(); }
  // Takes effect from the next draw.
  void setReducedMotion(bool reduced) { reducedMotion_ = reduced; }
  // The window the tree is drawn in: backdrops cover all of it (draw/backdrop.h). Until it is
  // given, everything is drawn at its own place.
  void fitTo(const Letterbox& box) { box_ = box; }

 private:
  void drawNode(const SceneObject& node);
  void drawParts(const SceneObject& node, const Rect& r);
  // The panel's growth and fade since it appeared, or while it closes.
  void panelMotion(const SceneObject& node, float& scale, float& alpha);
  // The animations an object's own animator plays; false while it is not to be drawn yet.
  bool objectMotion(const Animator& animator, float& scale, float& alpha, float& shift,
                    float& warning);

  Painter& painter_;
  std::optional<Letterbox> box_;
  double now_ = 0;
  const SceneObject* pressed_ = nullptr;
  bool animating_ = false;
  bool reducedMotion_ = false;
  // What a shaking ancestor does to the subtree being drawn: its sideways offset, and how far
  // (0..1) its texts have turned to the warning colour.
  float shiftX_ = 0;
  float warning_ = 0;
  // The modal panels on show and when each appeared (a handful: a list beats a hash). A
  // panel not drawn in a pass drops out, and grows in again when it next appears.
  struct ShownPanel {
    const SceneObject* panel;
    double since;
    bool drawn;  // in the pass under way
  };
  std::vector<ShownPanel> shown_;
};

}  // namespace platform::draw
