// Small widget helpers shared by the controller's topic files.
#pragma once

#include <string>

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

}  // namespace game_widgets
