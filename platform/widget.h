// The retained widget tree both backends share: scene objects with optional button, text,
// image and animator parts, laid out in logical coordinates: portrait 720 x 1280 on a tall
// screen, landscape 1280 x 720 on a wide one.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/callback.h"
#include "platform/services.h"

namespace platform {

inline constexpr float kLogicalWidth = 720.0f;  // of the portrait screen
inline constexpr float kLogicalHeight = 1280.0f;

// The logical screen a window of some shape shows: the portrait one, or the same area turned
// on its side for a window wider than it is tall.
struct ScreenSize {
  float w = kLogicalWidth, h = kLogicalHeight;
  bool landscape() const { return w > h; }
  bool operator==(const ScreenSize&) const = default;
};
inline constexpr ScreenSize kPortrait{kLogicalWidth, kLogicalHeight};
inline constexpr ScreenSize kLandscape{kLogicalHeight, kLogicalWidth};
inline constexpr ScreenSize screenFor(int pixelWidth, int pixelHeight) {
  return pixelWidth > pixelHeight ? kLandscape : kPortrait;
}

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  bool contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
  bool operator==(const Rect&) const = default;
};

struct Color {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  bool operator==(const Color&) const = default;
};

// A sprite is named by its resource path ("Sprites/newTex"); backends map the path to pixels.
struct Sprite {
  std::string path;
  bool operator==(const Sprite&) const = default;
};

class SceneObject;

struct ButtonPart {
  bool interactable = true;
  // Called with the tapped object, so that one handler serves every copy of a template.
  Callback<void(SceneObject&)> onTap;
  // A button that takes no taps is drawn faded, as locked; false for one whose lock is its
  // settled state rather than a wait (a letter given for good).
  bool fadedWhenLocked = true;
  // Used up for good (a letter given away): still drawn, but neither the keys' focus nor a
  // screen reader reaches it.
  bool retired = false;
};

struct TextPart {
  std::u16string text;
  std::string tag;  // a label carries a tag of its own, separate from its object's
  float size = 36;
  Color color{40, 40, 60, 255};
  bool bold = false;
};

struct ImagePart {
  Sprite sprite;
  Color tint;
  float radius = 0;  // corner radius for flat fills drawn without a sprite
};

// Named boolean parameters that drive small animations. Each parameter remembers how long
// ago it last changed, so a renderer can play the matching animation from its start.
class Animator {
 public:
  void setBool(const std::string& name, bool value);
  bool getBool(const std::string& name) const;
  // Seconds since the parameter last changed; a large value when it never did.
  double age(const std::string& name) const;
  void advance(double dt);
  void reset() { params_.clear(); }
  // Whether the object stays hidden until one of its appear parameters is set (a letter that
  // pops in). False for an object that carries an animator only to shake or pulse.
  bool hiddenUntilAppear = true;
  const std::map<std::string, std::pair<bool, double>>& parameters() const { return params_; }

 private:
  std::map<std::string, std::pair<bool, double>> params_;
};

enum class Layout { None, Row };

class SceneObject {
 public:
  explicit SceneObject(std::string name);
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  std::string name;
  std::string tag;
  bool active = true;
  bool modal = false;  // while shown, swallows taps meant for what lies beneath
  Rect rect;           // relative to the parent; a Row parent places its children itself
  Layout layout = Layout::None;
  // Gap between children of a Row parent, along a row and between rows: a row too wide for
  // its parent wraps into as few rows as fit, of equal length, the last one shorter.
  float spacing = 0;
  // What a screen reader says for the object, set by the scene where its own text does not
  // say it (an icon, a slot that may be empty). An object with a name speaks for its subtree.
  std::u16string accessibleName;
  // A screen reader hears the object's descendants as one group, introduced by its name.
  bool accessibleGroup = false;

  std::optional<ButtonPart> button;
  std::optional<TextPart> text;
  std::optional<ImagePart> image;
  std::optional<Animator> animator;
  std::unique_ptr<AudioSource> audio;  // not copied by clone()

  SceneObject* parent() const { return parent_; }
  const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
  bool destroyed() const { return destroyed_; }

  // Appends a new child object, or takes ownership of an existing one.
  SceneObject& addChild(std::string childName);
  SceneObject& adopt(std::unique_ptr<SceneObject> child);

  // A deep copy of this subtree, handlers included, not attached anywhere.
  std::unique_ptr<SceneObject> clone() const;

  // Removes this subtree from the tree. The objects stay valid until the end of the frame,
  // when the root's graveyard is emptied.
  void destroy();
  void collectGarbage();

  // "Find in children": this object first, then its descendants depth-first.
  SceneObject* find(std::string_view objectName);
  SceneObject* findText();
  SceneObject* findImage();
  Animator* findAnimator();

  bool activeInHierarchy() const;
  Rect worldRect() const;
  SceneObject& root();

 private:
  template <class Pred>
  SceneObject* findIf(Pred pred);
  // This object's place inside its Row parent, relative to the parent.
  void placeInRow(Rect& r) const;

  SceneObject* parent_ = nullptr;
  bool destroyed_ = false;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<SceneObject>> graveyard_;
};

// Instantiates a template under a parent, keeping its local placement.
SceneObject& instantiate(const SceneObject& prefab, SceneObject& parent);

// True while the object plays its closing animation: it is still drawn as it goes away, but
// neither it nor anything in it takes or swallows taps any more.
bool closing(const SceneObject& object);

// What a tap at (x, y) reaches: the topmost active, interactable button under the point,
// unless an active modal panel above it swallows the tap. Nothing when the point is outside
// the logical screen, the root's rectangle. A closing object is passed over.
SceneObject* hitTest(SceneObject& root, float x, float y);

// Puts into `out` (emptied first) the modal panels that are shown and not closing (nor inside
// a closing one), lowest first. Taking the list from the caller lets a per-frame caller reuse its
// storage.
void shownModals(const SceneObject& root, std::vector<const SceneObject*>& out);
// The modal panel on top: the last active one in drawing order that is not closing, or nullptr.
// Whatever is drawn before it, outside it, lies beneath it.
SceneObject* topModal(SceneObject& root);

// Text helpers for objects whose text part is set by the scene.
void setText(SceneObject& label, std::u16string text);
const std::u16string& textOf(const SceneObject& label);

}  // namespace platform
