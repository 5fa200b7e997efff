// The keyboard focus ring round a control, drawn over the widget tree and over the house ads
// alike.
#pragma once

#include "platform/draw/painter.h"

namespace platform::draw {

// A light band round `r` inside a dark one, so that it shows on the light board and on dark
// or coloured controls alike.
void drawFocusRing(Painter& painter, const Rect& r);

}  // namespace platform::draw
