// Scene building blocks.
#include "app/scene/scene_kit.h"

#include "platform/text.h"

namespace scene_kit {

// Builds widgets in layers: each helper adds a child under the given parent, fills in its parts
// and returns a reference for further changes. Image and label start from a plain node, a button
// is an image with a label inside, and a dialog is a hidden full-screen image holding a card. The
// question helpers then fill that card with texts and buttons.
SceneObject& node(SceneObject& parent, const char* name, const Rect& rect) {
  SceneObject& object = parent.addChild(name);
  object.rect = rect;
  return object;
}

SceneObject& image(SceneObject& parent, const char* name, const Rect& rect, const Color& tint,
                   const char* sprite, float radius) {
  SceneObject& object = node(parent, name, rect);
  object.image = platform::ImagePart{{sprite != nullptr ? sprite : ""}, tint, radius};
  return object;
}

SceneObject& label(SceneObject& parent, const char* name, const Rect& rect, const char* text,
                   float size, const Color& color, bool bold) {
  SceneObject& object = node(parent, name, rect);
  object.text = platform::TextPart{platform::u16(text), {}, size, color, bold};
  return object;
}

SceneObject& button(SceneObject& parent, const char* name, const Rect& rect, const char* caption,
                    const Color& fill, platform::Callback<void()> onTap, float textSize,
                    const Color& textColor) {
  SceneObject& object = image(parent, name, rect, fill, "", 18);
  // The wrapper drops the tapped object, so onTap takes no argument. The share panel passes an
  // empty onTap and assigns button->onTap afterwards, which replaces this wrapper.
  object.button = platform::ButtonPart{true, [tap = std::move(onTap)](SceneObject&) { tap(); }};
  label(object, "Text", {0, 0, rect.w, rect.h}, caption, textSize, textColor, true);
  return object;
}

SceneObject& dialog(SceneObject& parent, const char* name, const Rect& cardRect,
                    SceneObject** card) {
  SceneObject& panel =
      image(parent, name, {0, 0, platform::kLogicalWidth, platform::kLogicalHeight}, palette::kDim);
  panel.active = false;
  // ScreenPlacement centres a child named "card" only in a modal panel, so this flag and that name
  // belong together.
  panel.modal = true;
  panel.animator.emplace();
  *card = &image(panel, "card", cardRect, palette::kCard, "", 28);
  return panel;
}

void questionCard(SceneObject& card, const char* title, const char* body, DialogButton yes) {
  label(card, "title", {20, 30, 500, 60}, title, 44, palette::kInk, true);
  label(card, "body", {30, 110, 480, 140}, body, 30, palette::kInk);
  button(card, yes.name, kQuestionYes, yes.caption, yes.fill, std::move(yes.onTap),
         kQuestionButtonText);
}

SceneObject& questionDialog(SceneObject& parent, const char* name, const char* title,
                            const char* body, DialogButton yes, DialogButton no) {
  SceneObject* card = nullptr;
  SceneObject& panel = dialog(parent, name, kQuestionCard, &card);
  questionCard(*card, title, body, std::move(yes));
  // On the 540-wide card the yes button spans 40 to 255 and this one 285 to 500: a gap of 30,
  // margins of 40.
  button(*card, no.name, kQuestionNo, no.caption, no.fill, std::move(no.onTap),
         kQuestionButtonText);
  return panel;
}

}  // namespace scene_kit
