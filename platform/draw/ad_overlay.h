// How the house ads look: the banner at its edge of the screen and the full-screen
// interstitial and rewarded overlays with their close control. The texts are the ones the
// app gave the house ads. Drawn over the widget tree by the desktop and the browser alike.
#pragma once

#include "platform/draw/painter.h"
#include "platform/house_ads.h"

namespace platform::draw {

// The close control of a full-screen ad, in logical coordinates.
inline constexpr Rect kAdCloseControl{612, 36, 84, 84};

void drawAds(Painter& painter, const HouseAds& ads);

}  // namespace platform::draw
