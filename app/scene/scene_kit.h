// Building blocks for laying out the scenes: panels, labels, images and buttons in logical
// coordinates, with the palette the scenes share.
#pragma once

#include <string>

#include "platform/callback.h"
#include "platform/widget.h"

namespace scene_kit {

using platform::Color;
using platform::Rect;
using platform::SceneObject;

namespace palette {
// White text keeps at least 4.5:1 on teal, the dark accent and the muted grey, 3:1 on the
// accent (it carries only large text); the ink keeps more than that on the light colours.
inline constexpr Color kBackground{246, 239, 226, 255};
inline constexpr Color kInk{52, 48, 74, 255};
inline constexpr Color kInkOnDark{255, 255, 255, 255};
inline constexpr Color kCard{255, 252, 246, 255};
inline constexpr Color kAccent{192, 80, 28, 255};
inline constexpr Color kAccentDark{160, 62, 22, 255};
inline constexpr Color kTeal{24, 104, 95, 255};
inline constexpr Color kGold{246, 190, 60, 255};
inline constexpr Color kDim{24, 20, 40, 170};
inline constexpr Color kMuted{98, 90, 82, 255};
inline constexpr Color kLoadingCover{205, 228, 225, 255};  // a teal control not ready yet
inline constexpr Color kNotice{176, 60, 30, 255};          // a short word of warning on a card
}  // namespace palette

// The helpers take rectangles and colours by reference: the scenes' hundred-odd calls pass
// constants, which then reach the widget without a copy at every call (in the browser's wasm a
// small struct passed by value goes through memory as a copy).
// A plain object with a rectangle.
SceneObject& node(SceneObject& parent, const char* name, const Rect& rect);
// A flat fill (no sprite: empty or null) or a sprite.
SceneObject& image(SceneObject& parent, const char* name, const Rect& rect, const Color& tint,
                   const char* sprite = "", float radius = 0);
// A text label filling `rect`, centred.
SceneObject& label(SceneObject& parent, const char* name, const Rect& rect, const char* text,
                   float size, const Color& color = palette::kInk, bool bold = false);
// A button with its own image and a centred label child named "Text".
SceneObject& button(SceneObject& parent, const char* name, const Rect& rect, const char* caption,
                    const Color& fill, platform::Callback<void()> onTap, float textSize = 34,
                    const Color& textColor = palette::kInkOnDark);
// A hidden, modal, full-screen panel with a dim backdrop and a centred card; `card` receives
// the card object. The panel carries an animator for its closing animation.
SceneObject& dialog(SceneObject& parent, const char* name, const Rect& cardRect,
                    SceneObject** card);

// One of the two buttons of a question dialog: its name, caption, colour and tap.
struct DialogButton {
  const char* name;
  const char* caption;
  Color fill;
  platform::Callback<void()> onTap;
};
// A question dialog's card and where its two buttons go, side by side: the answer on the left
// and the way out on the right.
inline constexpr Rect kQuestionCard{90, 420, 540, 420};
inline constexpr Rect kQuestionYes{40, 290, 215, 90};
inline constexpr Rect kQuestionNo{285, 290, 215, 90};
inline constexpr float kQuestionButtonText = 32;
// The title, the short body text and the answer of a question, on its card.
void questionCard(SceneObject& card, const char* title, const char* body, DialogButton yes);
// A dialog with a title, a short body text and two buttons side by side, the answer on the
// left and the way out on the right.
SceneObject& questionDialog(SceneObject& parent, const char* name, const char* title,
                            const char* body, DialogButton yes, DialogButton no);

}  // namespace scene_kit
