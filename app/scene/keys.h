// What a key press stands for on each scene: the control it taps.
#pragma once

#include "platform/engine.h"

class Game;

namespace scenes {

// The capital form of a typed letter (Cyrillic with Ң, Ү, Ө, and Latin); other characters
// are returned unchanged.
char16_t capitalLetter(char16_t letter);

// The game scene: a letter taps the first available letter button showing it, Backspace the
// slot holding the last placed letter, Enter the next button while it is shown, Escape the
// pause control or, while the pause panel is open, its continue control.
struct GameKeys {
  Game& game;
  platform::SceneObject& pauseButton;
  platform::SceneObject* operator()(const platform::KeyPress& key) const;
};

}  // namespace scenes
