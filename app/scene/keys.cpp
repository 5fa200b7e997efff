// Keyboard play on the game scene.
#include "app/scene/keys.h"

#include <algorithm>

#include "app/game/game.h"
#include "platform/widget.h"

namespace scenes {

char16_t capitalLetter(char16_t c) {
  if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 0x20);
  if (c >= 0x0430 && c <= 0x044F) return static_cast<char16_t>(c - 0x20);  // а..я
  if (c >= 0x0450 && c <= 0x045F) return static_cast<char16_t>(c - 0x50);  // ѐ..џ, ё among them
  switch (c) {
    case 0x04A3: return 0x04A2;  // ң
    case 0x04AF: return 0x04AE;  // ү
    case 0x04E9: return 0x04E8;  // ө
    default: return c;
  }
}

namespace {

bool available(const platform::SceneObject& object) {
  return object.activeInHierarchy() && object.button && object.button->interactable;
}

platform::SceneObject* letterButtonShowing(const GameKeys& keys, char16_t letter) {
  const std::u16string wanted(1, capitalLetter(letter));
  for (std::size_t k = 0; k < kLetterButtons; ++k) {
    platform::SceneObject* button = keys.letters[k];
    if (available(*button) && keys.game.board().buttons[k].letter == wanted) return button;
  }
  return nullptr;
}

// Letters fill the first empty slot, so the last placed one sits in the rightmost filled
// slot that still takes taps (a revealed slot does not). In reveal mode a slot tap opens the
// slot, which is not what Backspace means, so it taps nothing then.
platform::SceneObject* lastPlacedSlot(const GameKeys& keys) {
  if (keys.game.modes().isHelpStarted) return nullptr;
  const auto& slots = keys.game.board().slots;
  const auto& widgets = keys.slotRow.children();
  for (std::size_t j = std::min(slots.size(), widgets.size()); j-- > 0;) {
    platform::SceneObject* slot = widgets[j].get();
    if (available(*slot) && !slots[j].letter.empty()) return slot;
  }
  return nullptr;
}

// Shown and not on its way out.
bool open(const platform::SceneObject& panel) {
  return panel.activeInHierarchy() && !platform::closing(panel);
}

platform::SceneObject* topWayOut(const std::vector<WayOut>& dialogs) {
  for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it) {
    if (open(*it->panel)) return it->control;
  }
  return nullptr;
}

}  // namespace

platform::SceneObject* GameKeys::operator()(const platform::KeyPress& key) const {
  using Kind = platform::KeyPress::Kind;
  switch (key.kind) {
    case Kind::Letter: return letterButtonShowing(*this, key.letter);
    case Kind::Backspace: return lastPlacedSlot(*this);
    case Kind::Enter: return nextButton.activeInHierarchy() ? &nextButton : nullptr;
    case Kind::Escape:
      if (platform::SceneObject* wayOut = topWayOut(dialogs)) return wayOut;
      return &pauseButton;
    case Kind::Back:
      if (platform::SceneObject* wayOut = topWayOut(dialogs)) return wayOut;
      return open(finishPanel) ? &finishBack : &backButton;
    default: return nullptr;  // the focus keys, which the engine handles
  }
  return nullptr;
}

platform::SceneObject* TitleKeys::operator()(const platform::KeyPress& key) const {
  using Kind = platform::KeyPress::Kind;
  switch (key.kind) {
    case Kind::Enter: return &play;
    case Kind::Escape:
    case Kind::Back: return topWayOut({share});
    default: return nullptr;
  }
}

}  // namespace scenes
