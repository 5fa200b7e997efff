// The widget tree on screen, with its animations.
#include "platform/sdl/tree_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/text.h"

namespace platform::sdl {
namespace {

constexpr double kPopSeconds = 0.32;
constexpr double kFadeInSeconds = 0.12;
constexpr double kPanelOpenSeconds = 0.22;
constexpr double kPanelCloseSeconds = 0.4;  // well inside the 0.55 s before the panel hides
constexpr float kPressedScale = 0.93f;

float clamp01(double v) { return static_cast<float>(std::clamp(v, 0.0, 1.0)); }

// Overshoots a little and settles at 1: the "pop".
float easeOutBack(float p) {
  const float c = 1.9f;
  const float q = p - 1;
  return 1 + (c + 1) * q * q * q + c * q * q;
}

// The age of the youngest true entrance parameter, or a negative value when none is true.
double entranceAge(const Animator& animator) {
  double age = -1;
  for (const char* name : {"startAnim", "start"}) {
    if (!animator.getBool(name)) continue;
    const double a = animator.age(name);
    age = age < 0 ? a : std::min(age, a);
  }
  return age;
}

}  // namespace

void TreeRenderer::draw(SceneObject& root, double now, const SceneObject* pressed) {
  now_ = now;
  pressed_ = pressed;
  animating_ = false;
  for (auto& [panel, seen] : seen_) seen = false;
  drawNode(root, Transform{});
  // Panels not drawn this time are hidden: they grow in again when they next appear.
  for (auto it = seen_.begin(); it != seen_.end();) {
    if (!it->second) {
      shownAt_.erase(it->first);
      it = seen_.erase(it);
    } else {
      ++it;
    }
  }
}

void TreeRenderer::panelMotion(SceneObject& node, float& scale, float& alpha) {
  seen_[&node] = true;
  const auto it = shownAt_.try_emplace(&node, now_).first;
  const double openAge = now_ - it->second;
  scale = 1;
  alpha = 1;
  if (openAge < kPanelOpenSeconds) {
    const float p = clamp01(openAge / kPanelOpenSeconds);
    scale = 0.8f + 0.2f * easeOutBack(p);
    alpha = p;
    animating_ = true;
  }
  if (node.animator && node.animator->getBool("exit")) {
    const float p = clamp01(node.animator->age("exit") / kPanelCloseSeconds);
    scale *= 1 - 0.18f * p * p;
    alpha *= 1 - p;
  }
}

void TreeRenderer::drawNode(SceneObject& node, const Transform& parent) {
  if (!node.active) return;
  const Rect r = node.worldRect();
  const float cx = r.x + r.w / 2;
  const float cy = r.y + r.h / 2;
  Transform own = parent;      // for the object's own parts
  Transform inside = parent;   // for its children
  if (node.modal) {
    float scale = 1, alpha = 1;
    panelMotion(node, scale, alpha);
    own = parent.around(cx, cy, 1, alpha);
    inside = parent.around(cx, cy, scale, alpha);
  } else if (node.animator) {
    const double age = entranceAge(*node.animator);
    if (age < 0) return;  // not popped in yet
    const float s = easeOutBack(clamp01(age / kPopSeconds));
    own = inside = parent.around(cx, cy, std::max(s, 0.0f), clamp01(age / kFadeInSeconds));
  }
  if (&node == pressed_ && node.button && node.button->interactable) {
    own = own.around(cx, cy, kPressedScale, 1);
    inside = inside.around(cx, cy, kPressedScale, 1);
  }
  // A control that takes no taps now (reveal mode locks them) is drawn faded; letter
  // buttons and slots show their state through their sprites instead.
  if (node.button && !node.button->interactable && node.image && node.image->sprite.path.empty()) {
    own.alpha *= 0.45f;
    inside.alpha *= 0.45f;
  }
  drawParts(node, r, own);
  for (auto& child : node.children()) drawNode(*child, inside);
}

void TreeRenderer::drawParts(SceneObject& node, const Rect& r, const Transform& t) {
  if (node.image) {
    const ImagePart& image = *node.image;
    if (image.sprite.path.empty() || !painter_.sprite(image.sprite.path, r, t)) {
      painter_.fill(r, t, image.tint, image.radius, node.button.has_value());
    }
  }
  if (node.text && !node.text->text.empty()) {
    const TextPart& text = *node.text;
    painter_.text(toUtf8(text.text), r, t, {text.size, text.color, text.bold});
  }
}

}  // namespace platform::sdl
