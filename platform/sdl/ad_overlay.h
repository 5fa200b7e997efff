// How the house ads look: the banner at the bottom edge and the full-screen interstitial and
// rewarded overlays with their close control. The texts are the house ads' own.
#pragma once

#include "platform/sdl/house_ads.h"
#include "platform/sdl/painter.h"

namespace platform::sdl {

// The close control of a full-screen ad, in logical coordinates.
inline constexpr Rect kAdCloseControl{612, 36, 84, 84};

// The banner's rectangle: its size in ad units is twice that in logical units (a phone's
// density-independent pixels, the 720-unit width being about 360 of them).
Rect bannerRect(AdSize size, AdPosition position);

void drawAds(Painter& painter, const HouseAds& ads);

}  // namespace platform::sdl
