// Backdrops: a picture or a fill laid over the whole logical screen (a background, a dialog's
// dim). A backdrop covers the whole window instead (Letterbox::window()), the bars beside the
// screen on a window taller or wider than the screen's shape included; what lies on it keeps
// its place. A backdrop's picture is drawn over its own colour, so that edge pixels the
// rasteriser covers only in part blend into that colour, not into the bars' dark one.
#pragma once

#include "platform/draw/letterbox.h"

namespace platform::draw {

// Whether `r`, in logical coordinates, is the whole logical screen of `box`: a backdrop.
inline bool isBackdrop(const Rect& r, const Letterbox& box) {
  return r.x == 0 && r.y == 0 && r.w == box.screen.w && r.h == box.screen.h;
}

}  // namespace platform::draw
