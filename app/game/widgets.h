// Small widget helpers shared by the controller's topic files.
#pragma once

#include <string>

#include "app/game/board.h"
#include "platform/widget.h"

namespace game_widgets {

// The text label of a button: the button itself if it has one, else the first in its children.
inline platform::SceneObject& labelOf(platform::SceneObject& button) { return *button.findText(); }

inline const std::u16string& letterOf(platform::SceneObject& button) {
  return platform::textOf(labelOf(button));
}

// Puts a sprite on the first image found on the object or in its children.
inline void setImage(platform::SceneObject& object, const char* spritePath) {
  platform::SceneObject* holder = object.findImage();
  if (holder && holder->image->sprite.path != spritePath) holder->image->sprite = {spritePath};
}

inline void setInteractable(platform::SceneObject& object, bool interactable) {
  if (object.button) object.button->interactable = interactable;
}

inline bool interactable(const platform::SceneObject& object) {
  return object.button && object.button->interactable;
}

inline constexpr const char* kAvailableSprite = "Sprites/buttonBackground1";
inline constexpr const char* kUsedSprite = "Sprites/emptyButton";
inline constexpr const char* kPlacedSprite = "Sprites/buttonBackground";
inline constexpr const char* kPlainSlotSprite = "Sprites/newTex";
inline constexpr const char* kSoundOnSprite = "Sprites/volumeyes";
inline constexpr const char* kSoundOffSprite = "Sprites/volumenot";
// The label tag of a slot no letter was placed in yet: it matches no letter button's tag.
inline constexpr const char* kEmptySlotTag = "slotLabel";

// How a letter button or a slot of the board is drawn: its sprite, and whether it takes taps.
struct Look {
  const char* sprite;
  bool interactable;
};

// Reveal mode locks the letters still on the board until a slot is chosen.
inline Look letterLook(const LetterButton& button, bool revealMode) {
  return {button.face == ButtonFace::Used ? kUsedSprite : kAvailableSprite,
          button.face == ButtonFace::Open && !(revealMode && !button.letter.empty())};
}

inline Look slotLook(const Slot& slot) {
  return {slot.placedLook ? kPlacedSprite : kPlainSlotSprite, !slot.revealed};
}

}  // namespace game_widgets
