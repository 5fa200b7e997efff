// Draws the widget tree on the canvas with the same look and animations as the desktop:
// "startAnim" and "start" pop an object in (hidden until then), "exit" shrinks and fades a
// dialog away within the 0.55 s before it is hidden, modal panels grow in when they appear,
// a pressed button sinks a little, and a flat control that takes no taps is drawn faded.
#pragma once

#include <unordered_map>

#include "platform/web/canvas.h"
#include "platform/widget.h"

namespace platform::web {

class TreePainter {
 public:
  explicit TreePainter(Canvas& canvas) : canvas_(canvas) {}

  // Draws `root` as it stands at `now` (the engine's clock); `pressed` is the button under
  // the pointer held down, or nullptr.
  void draw(const SceneObject& root, double now, const SceneObject* pressed);
  // True while an animation of the painter's own (a panel growing in) is still playing.
  bool animating() const { return animating_; }
  // A new scene: panels seen before are forgotten.
  void reset() { shownAt_.clear(); }

 private:
  void drawNode(const SceneObject& node);
  void drawParts(const SceneObject& node, const Rect& r);
  // The panel's growth and fade since it appeared, or while it closes.
  void panelMotion(const SceneObject& node, float& scale, float& alpha);

  Canvas& canvas_;
  double now_ = 0;
  const SceneObject* pressed_ = nullptr;
  bool animating_ = false;
  // When each modal panel last appeared; forgotten while it is not drawn.
  std::unordered_map<const SceneObject*, double> shownAt_;
  std::unordered_map<const SceneObject*, bool> seen_;
};

}  // namespace platform::web
