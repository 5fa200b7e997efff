// The widget tree on screen, with its animations.
#include "platform/draw/tree_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/animation_names.h"
#include "platform/draw/backdrop.h"
#include "platform/draw/focus_ring.h"
#include "platform/text.h"

namespace platform::draw {
namespace {

constexpr double kPopSeconds = 0.32;
constexpr double kFadeInSeconds = 0.12;
constexpr double kPanelOpenSeconds = 0.22;
constexpr double kPanelCloseSeconds = 0.4;  // well inside the 0.55 s before the panel hides
constexpr float kPressedScale = 0.93f;
constexpr float kLockedAlpha = 0.45f;
constexpr double kShakeSeconds = 0.45;
constexpr float kShakeWidth = 16;  // logical units either side
constexpr float kShakeSwings = 4;
constexpr double kWarningHoldSeconds = 0.6;  // the warning colour, then its fade back
constexpr double kWarningFadeSeconds = 0.3;
constexpr double kWarningFadeInSeconds = 0.12;  // with reduced motion, instead of a jolt
constexpr double kPulseSeconds = 1.4;           // one breath
constexpr double kPulseBreaths = 3;  // then it rests: a screen that waits costs no drawing
constexpr float kPulseGrowth = 0.05f;
constexpr Color kWarning{200, 40, 40, 255};
constexpr double kTwoPi = 6.283185307179586;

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
  for (const char* name : {animation::kButtonAppear, animation::kAppear}) {
    if (!animator.getBool(name)) continue;
    const double a = animator.age(name);
    age = age < 0 ? a : std::min(age, a);
  }
  return age;
}

std::uint8_t mix(std::uint8_t from, std::uint8_t to, float amount) {
  return static_cast<std::uint8_t>(std::lround(from + (to - from) * amount));
}

// `color` turned `amount` (0..1) of the way to the warning colour, keeping its opacity. The
// amount goes in eighths: the painters keep a raster of each text per colour, and a fade then
// makes a few of them rather than one per frame.
Color warned(Color color, float amount) {
  amount = std::round(amount * 8) / 8;
  if (amount <= 0) return color;
  return {mix(color.r, kWarning.r, amount), mix(color.g, kWarning.g, amount),
          mix(color.b, kWarning.b, amount), color.a};
}

}  // namespace

void TreeRenderer::draw(const SceneObject& root, double now, const SceneObject* pressed,
                        const SceneObject* focused) {
  now_ = now;
  pressed_ = pressed;
  animating_ = false;
  for (ShownPanel& shown : shown_) shown.drawn = false;
  drawNode(root);
  if (focused != nullptr && focused->activeInHierarchy()) drawFocusRing(painter_, focused->worldRect());
  std::erase_if(shown_, [](const ShownPanel& shown) { return !shown.drawn; });
}

void TreeRenderer::panelMotion(const SceneObject& node, float& scale, float& alpha) {
  auto shown = std::find_if(shown_.begin(), shown_.end(),
                            [&node](const ShownPanel& s) { return s.panel == &node; });
  if (shown == shown_.end()) shown = shown_.insert(shown_.end(), {&node, now_, false});
  shown->drawn = true;
  const double openAge = now_ - shown->since;
  if (openAge < kPanelOpenSeconds) {
    const float p = clamp01(openAge / kPanelOpenSeconds);
    if (!reducedMotion_) scale = 0.8f + 0.2f * easeOutBack(p);
    alpha = p;
    animating_ = true;
  }
  if (node.animator && node.animator->getBool(animation::kClose)) {
    const float p = clamp01(node.animator->age(animation::kClose) / kPanelCloseSeconds);
    if (!reducedMotion_) scale *= 1 - 0.18f * p * p;
    alpha *= 1 - p;
  }
}

bool TreeRenderer::objectMotion(const Animator& animator, float& scale, float& alpha, float& shift,
                                float& warning) {
  const double age = entranceAge(animator);
  if (age >= 0) {
    const float p = clamp01(age / kPopSeconds);
    if (reducedMotion_) {
      alpha = p;
    } else {
      scale = std::max(easeOutBack(p), 0.0f);
      alpha = clamp01(age / kFadeInSeconds);
    }
  } else if (animator.hiddenUntilAppear) {
    return false;  // not popped in yet
  }
  if (animator.getBool(animation::kShake)) {
    const double shakeAge = animator.age(animation::kShake);
    const double end = kWarningHoldSeconds + kWarningFadeSeconds;
    if (shakeAge < end) {
      animating_ = true;
      warning = 1 - clamp01((shakeAge - kWarningHoldSeconds) / kWarningFadeSeconds);
      if (reducedMotion_) {
        warning *= clamp01(shakeAge / kWarningFadeInSeconds);
      } else if (shakeAge < kShakeSeconds) {
        const double p = shakeAge / kShakeSeconds;
        shift = static_cast<float>(kShakeWidth * std::sin(kTwoPi * kShakeSwings / 2 * p) * (1 - p));
      }
    }
  }
  if (animator.getBool(animation::kPulse) && !reducedMotion_) {
    const double breath = animator.age(animation::kPulse) / kPulseSeconds;
    if (breath < kPulseBreaths) {
      animating_ = true;
      scale *= 1 + kPulseGrowth * static_cast<float>(0.5 - 0.5 * std::cos(kTwoPi * breath));
    }
  }
  return true;
}

void TreeRenderer::drawNode(const SceneObject& node) {
  if (!node.active) return;
  // The object's own parts take `ownScale`; its children take `insideScale` on top of it. A
  // panel fades as a whole but grows only in its contents, its backdrop keeping its size.
  float alpha = 1, ownScale = 1, insideScale = 1, shift = 0, warning = 0;
  if (node.modal) {
    panelMotion(node, insideScale, alpha);
  } else if (node.animator && !objectMotion(*node.animator, ownScale, alpha, shift, warning)) {
    return;
  }
  const float outerShift = shiftX_;
  const float outerWarning = warning_;
  shiftX_ += shift;
  warning_ = std::max(warning_, warning);
  Rect r = node.worldRect();
  r.x += shiftX_;
  const float cx = r.x + r.w / 2;
  const float cy = r.y + r.h / 2;
  if (&node == pressed_ && node.button && node.button->interactable) ownScale *= kPressedScale;
  // A control that takes no taps now is drawn faded, so that it looks locked.
  if (node.button && !node.button->interactable && node.button->fadedWhenLocked && node.image) {
    alpha *= kLockedAlpha;
  }

  // Most objects neither move nor fade: they draw without a group of their own.
  const bool own = ownScale != 1 || alpha != 1;
  const bool inside = insideScale != 1;
  if (own) painter_.pushGroup(cx, cy, ownScale, alpha);
  drawParts(node, r);
  if (inside) painter_.pushGroup(cx, cy, insideScale, 1);
  for (const auto& child : node.children()) drawNode(*child);
  if (inside) painter_.popGroup();
  if (own) painter_.popGroup();
  shiftX_ = outerShift;
  warning_ = outerWarning;
}

void TreeRenderer::drawParts(const SceneObject& node, const Rect& r) {
  if (node.image) {
    const ImagePart& image = *node.image;
    const bool backdrop = box_ && isBackdrop(r, *box_);
    const Rect place = backdrop ? box_->window() : r;
    const bool picture = !image.sprite.path.empty();
    if (backdrop && picture) {
      painter_.fill(place, image.tint, 0, false);  // its picture lies on its own colour
      painter_.sprite(image.sprite.path, place);
    } else if (!picture || !painter_.sprite(image.sprite.path, place)) {
      painter_.fill(place, image.tint, image.radius, node.button.has_value());
    }
  }
  if (node.text && !node.text->text.empty()) {
    const TextPart& text = *node.text;
    painter_.text(toUtf8(text.text), r, {text.size, warned(text.color, warning_), text.bold});
  }
}

}  // namespace platform::draw
