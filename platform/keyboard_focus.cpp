// Focus order and focus moves.
#include "platform/keyboard_focus.h"

#include <cmath>
#include <limits>

namespace platform {
namespace {

struct Collector {
  SceneObject& root;
  const SceneObject* modal;
  bool beneath;  // not yet at the modal panel on top
  std::vector<FocusCandidate> out;

  void visit(SceneObject& node) {
    if (!node.active) return;
    if (&node == modal) beneath = false;
    if (node.button) {
      const Rect r = node.worldRect();
      const bool retired = node.button->retired;
      out.push_back({&node, !retired && hitTest(root, r.x + r.w / 2, r.y + r.h / 2) == &node,
                     beneath, retired});
    }
    for (auto& child : node.children()) visit(*child);
  }
};

// Steps from the candidate at `from` (or from before the first / after the last) through the
// list, wrapping around, to the next reachable one.
SceneObject* step(const std::vector<FocusCandidate>& candidates, std::ptrdiff_t from,
                  bool forward) {
  const auto count = static_cast<std::ptrdiff_t>(candidates.size());
  for (std::ptrdiff_t k = 1; k <= count; ++k) {
    const std::ptrdiff_t at = ((from + (forward ? k : -k)) % count + count) % count;
    const FocusCandidate& candidate = candidates[static_cast<std::size_t>(at)];
    if (candidate.reachable) return candidate.control;
  }
  return nullptr;
}

// The nearest reachable control in the arrow's direction: the distance along it counts once,
// the distance across it twice, so that a control straight ahead wins over one off to a side.
SceneObject* nearestInDirection(const std::vector<FocusCandidate>& candidates,
                                const SceneObject& current, FocusMove move) {
  const Rect from = current.worldRect();
  const float fx = from.x + from.w / 2, fy = from.y + from.h / 2;
  SceneObject* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (const FocusCandidate& candidate : candidates) {
    if (!candidate.reachable || candidate.control == &current) continue;
    const Rect r = candidate.control->worldRect();
    const float dx = r.x + r.w / 2 - fx, dy = r.y + r.h / 2 - fy;
    float along = 0, across = 0;
    switch (move) {
      case FocusMove::Left: along = -dx, across = dy; break;
      case FocusMove::Right: along = dx, across = dy; break;
      case FocusMove::Up: along = -dy, across = dx; break;
      case FocusMove::Down: along = dy, across = dx; break;
      case FocusMove::Next:
      case FocusMove::Previous: return nullptr;
    }
    if (along <= 0.5f) continue;
    const float score = along + 2 * std::fabs(across);
    if (score < bestScore) {
      bestScore = score;
      best = candidate.control;
    }
  }
  return best;
}

}  // namespace

std::vector<FocusCandidate> focusCandidates(SceneObject& root) {
  const SceneObject* modal = topModal(root);
  Collector collector{root, modal, modal != nullptr, {}};
  collector.visit(root);
  return std::move(collector.out);
}

SceneObject* moveFocus(const std::vector<FocusCandidate>& candidates, const SceneObject* current,
                       FocusMove move) {
  const auto count = static_cast<std::ptrdiff_t>(candidates.size());
  std::ptrdiff_t at = -1;
  for (std::ptrdiff_t k = 0; k < count; ++k) {
    if (candidates[static_cast<std::size_t>(k)].control == current) at = k;
  }
  const bool onScreen = at >= 0 && !candidates[static_cast<std::size_t>(at)].covered;
  const bool forward =
      move == FocusMove::Next || move == FocusMove::Right || move == FocusMove::Down;
  if (move == FocusMove::Next || move == FocusMove::Previous || !onScreen) {
    if (at < 0) at = forward ? -1 : count;
    return step(candidates, at, forward);
  }
  SceneObject* nearest =
      nearestInDirection(candidates, *candidates[static_cast<std::size_t>(at)].control, move);
  return nearest ? nearest : candidates[static_cast<std::size_t>(at)].control;
}

}  // namespace platform
