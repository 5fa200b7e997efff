// Keyboard focus among the controls: which controls a key can focus, and where Tab, Shift+Tab
// and the arrow keys move the focus from the control that has it.
#pragma once

#include <vector>

#include "platform/widget.h"

namespace platform {

enum class FocusMove { Next, Previous, Left, Right, Up, Down };

struct FocusCandidate {
  SceneObject* control = nullptr;
  bool reachable = false;  // a tap at its centre reaches it now
  bool covered = false;    // it lies beneath the modal panel on top
  bool retired = false;    // used up for good: never reachable, it only marks its place
};

// Every active button of the tree in drawing order, the reading order of the screen. Beneath
// an open modal panel nothing is reachable, so the focus stays inside the panel.
std::vector<FocusCandidate> focusCandidates(SceneObject& root);

// Where `move` takes the focus from `current`, or nullptr when no control is reachable.
// `current` is only compared with the candidates, never used: it may be gone. Next and
// Previous step through the reachable controls in order, wrapping around, and start at the
// first (last) when `current` is not among them; a control that stopped taking taps still
// marks its place. An arrow goes to the nearest reachable control whose centre lies in its
// direction (staying put when there is none), and starts like Next (Previous) for Right and
// Down (Left and Up) when `current` is gone or covered.
SceneObject* moveFocus(const std::vector<FocusCandidate>& candidates, const SceneObject* current,
                       FocusMove move);

}  // namespace platform
