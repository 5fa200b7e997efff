// Portrait and landscape rectangles of a scene's widgets.
#include "app/scene/screen_placement.h"

#include <algorithm>

#include "app/scene/scene_fault.h"

namespace scene_kit {

using platform::Rect;
using platform::SceneObject;

namespace {

// Keeps a portrait and a landscape rectangle for each registered widget and writes one of them
// into the widget when a screen shape is applied. The constructor registers full-screen children
// and modal cards, and landscape() adds or replaces entries. Register widgets while they still
// have their portrait rectangles, because the first registration takes the current one as
// portrait.
bool coversPortrait(const Rect& r) {
  return r.x == 0 && r.y == 0 && r.w == platform::kPortrait.w && r.h == platform::kPortrait.h;
}

}  // namespace

ScreenPlacement::ScreenPlacement(SceneObject& root) : root_(root) {
  const platform::ScreenSize wide = platform::kLandscape;
  for (const auto& child : root.children()) {
    if (!coversPortrait(child->rect)) continue;
    landscape(*child, {0, 0, wide.w, wide.h});
    if (!child->modal) continue;
    for (const auto& part : child->children()) {
      if (part->name != "card") continue;
      const Rect card = part->rect;
      landscape(*part, {(wide.w - card.w) / 2, (wide.h - card.h) / 2, card.w, card.h});
    }
  }
}

void ScreenPlacement::landscape(SceneObject& object, const Rect& rect) {
  auto known = std::find_if(places_.begin(), places_.end(),
                            [&object](const Place& place) { return place.object == &object; });
  // A repeated call replaces only the landscape rectangle, so a place given later overrides the
  // constructor's centring and the portrait one stays as first recorded.
  if (known != places_.end()) {
    known->landscape = rect;
  } else {
    places_.push_back({&object, object.rect, rect});
  }
}

void ScreenPlacement::landscape(std::initializer_list<Named> places) {
  for (const Named& place : places) {
    SceneObject* object = root_.find(place.name);
    if (object == nullptr) scenes::sceneFault("no widget named", place.name);
    landscape(*object, place.rect);
  }
}

void ScreenPlacement::apply(platform::ScreenSize screen) const {
  for (const Place& place : places_) {
    place.object->rect = screen.landscape() ? place.landscape : place.portrait;
  }
}

}  // namespace scene_kit
