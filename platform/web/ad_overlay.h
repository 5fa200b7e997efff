// How the house ads look in the page: the banner at the bottom edge and the full-screen
// interstitial and rewarded overlays with their close control, as on the desktop.
#pragma once

#include "platform/sdl/house_ads.h"
#include "platform/web/canvas.h"

namespace platform::web {

// The close control of a full-screen ad, in logical coordinates.
inline constexpr Rect kAdCloseControl{612, 36, 84, 84};

void drawAds(Canvas& canvas, const sdl::HouseAds& ads);

}  // namespace platform::web
