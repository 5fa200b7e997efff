// What a screen reader is told about the screen: the widget tree reduced to what a player can
// reach now, as dialogs, buttons and texts with their names and places. A modal panel on
// screen hides what lies beneath it, as it does for taps.
#pragma once

#include <string>
#include <vector>

#include "platform/widget.h"

namespace platform {

struct AccessibleNode {
  enum class Role { Dialog, Group, Button, Text };
  Role role = Role::Text;
  SceneObject* object = nullptr;  // valid until the tree next changes
  int parent = -1;                // the enclosing dialog's or group's index in the list, or -1
  std::u16string name;
  Rect rect;            // logical coordinates
  bool enabled = true;  // a button that takes taps now
  bool operator==(const AccessibleNode&) const = default;
};

// The object's accessible name: the one the scene gave it, else the text on it or, for a
// button or a dialog, the first text inside it.
std::u16string accessibleNameOf(SceneObject& object);

// The accessible nodes of `root` in drawing order (the order a reader walks them). Hidden
// objects, objects beneath the topmost modal panel, retired buttons and texts that are empty
// are left out; a button or a named object speaks for its subtree; a dialog or a group
// encloses what it holds.
std::vector<AccessibleNode> accessibleTree(SceneObject& root);

}  // namespace platform
