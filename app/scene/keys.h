// What a key press stands for on each scene: the control it taps.
#pragma once

#include <array>
#include <vector>

#include "app/game/board.h"
#include "platform/engine.h"

class Game;

namespace scenes {

// The capital form of a typed letter (Cyrillic with Ң, Ү, Ө, and Latin); other characters
// are returned unchanged.
char16_t capitalLetter(char16_t letter);

// A dialog panel and the control that closes it as the dialog's "no" or close does.
struct WayOut {
  platform::SceneObject* panel;
  platform::SceneObject* control;
};

// The game scene: a letter taps the first available letter button showing it, Backspace the
// slot holding the last placed letter, Enter the next button while it is shown. Escape taps
// the way out of the top open dialog (the pause panel's is its continue control), and with
// no dialog open the pause control. Back does the same with the top dialog, and otherwise
// leads to the title screen: through the finish panel while it is up, else the back control.
struct GameKeys {
  const Game& game;
  std::array<platform::SceneObject*, kLetterButtons> letters;  // btn1..btn14
  platform::SceneObject& slotRow;                              // the answer slots, in slot order
  platform::SceneObject& nextButton;
  platform::SceneObject& finishPanel;
  platform::SceneObject& pauseButton;
  platform::SceneObject& backButton;
  platform::SceneObject& finishBack;
  std::vector<WayOut> dialogs;  // in the order they lie on screen, lowest first
  platform::SceneObject* operator()(const platform::KeyPress& key) const;
};

// The title scene: Enter plays; Escape and Back close the share panel while it is open.
struct TitleKeys {
  platform::SceneObject& play;
  WayOut share;
  platform::SceneObject* operator()(const platform::KeyPress& key) const;
};

}  // namespace scenes
