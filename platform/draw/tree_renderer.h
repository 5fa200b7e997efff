// Draws the widget tree with a painter and plays the animations behind the animator
// parameters of platform/animation_names.h: the two appear parameters pop an object in (it
// stays hidden until then), the close parameter shrinks and fades a dialog away. Modal
// panels also grow in when they appear, a pressed button sinks a little, and a flat control
// that takes no taps is drawn faded. The same code draws the desktop's window and the page's
// canvas.
#pragma once

#include <unordered_map>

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
  // True while an animation of the renderer's own (a panel growing in) is still playing.
  bool animating() const { return animating_; }
  // A new scene: panels seen before are forgotten.
  void reset() { shownAt_.clear(); }

 private:
  void drawNode(const SceneObject& node);
  void drawFocusRing(const Rect& r);
  void drawParts(const SceneObject& node, const Rect& r);
  // The panel's growth and fade since it appeared, or while it closes.
  void panelMotion(const SceneObject& node, float& scale, float& alpha);

  Painter& painter_;
  double now_ = 0;
  const SceneObject* pressed_ = nullptr;
  bool animating_ = false;
  // When each modal panel last appeared; an entry is removed while its panel is hidden.
  std::unordered_map<const SceneObject*, double> shownAt_;
  std::unordered_map<const SceneObject*, bool> seen_;
};

}  // namespace platform::draw
