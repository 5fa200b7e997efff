// How a player reaches each dialog of the game scene's table, for the tests that walk them all.
#pragma once

#include "app/scene/dialogs.h"
#include "platform/widget.h"

namespace dialog_paths {

// The dialog whose panel holds the opener of `dialog` (the pause panel holds the start-over
// question's), or nothing when the opener lies on the board.
inline const scenes::Dialog* openedFrom(platform::SceneObject& root, const scenes::Dialog& dialog) {
  if (dialog.opener == nullptr) return nullptr;
  for (const scenes::Dialog& outer : scenes::gameDialogs()) {
    if (&outer != &dialog && root.find(outer.panel)->find(dialog.opener) != nullptr) return &outer;
  }
  return nullptr;
}

// Opens `dialog` as a player does: through the dialog its opener lies in, then its opener,
// tapped by `tap` (a control's name). A dialog the game opens by itself is shown directly.
template <class Tap>
void open(platform::SceneObject& root, const scenes::Dialog& dialog, Tap tap) {
  if (dialog.opener == nullptr) {
    root.find(dialog.panel)->active = true;
    return;
  }
  if (const scenes::Dialog* outer = openedFrom(root, dialog)) open(root, *outer, tap);
  tap(dialog.opener);
}

}  // namespace dialog_paths
