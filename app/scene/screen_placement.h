// Where a scene's widgets sit on each shape of screen. The scene's builders place every
// widget on the portrait screen; a placement remembers those rectangles and the landscape
// ones given for the widgets that move, and puts one set or the other in place when the
// shape changes. Only rectangles change: the widgets, their state and their handlers stay.
#pragma once

#include <initializer_list>
#include <string_view>
#include <vector>

#include "platform/widget.h"

namespace scene_kit {

class ScreenPlacement {
 public:
  // Built once the scene's widgets are: the root's children that cover the portrait screen
  // (backgrounds, modal panels) cover the landscape one too, and the card of each modal
  // panel is centred on it, unless given a place of its own.
  explicit ScreenPlacement(platform::SceneObject& root);

  // Where `object` sits, relative to its parent, on the landscape screen.
  void landscape(platform::SceneObject& object, const platform::Rect& rect);
  // The same for the first object of each name in the tree.
  struct Named {
    std::string_view name;
    platform::Rect rect;
  };
  void landscape(std::initializer_list<Named> places);

  // Puts every remembered widget in its place for `screen`.
  void apply(platform::ScreenSize screen) const;

 private:
  struct Place {
    platform::SceneObject* object;
    platform::Rect portrait;
    platform::Rect landscape;
  };

  platform::SceneObject& root_;
  std::vector<Place> places_;
};

}  // namespace scene_kit
