// How the house ads look: the banner at its edge of the screen and the full-screen
// interstitial and rewarded overlays with their close control. The texts are the ones the
// app gave the house ads. Drawn over the widget tree by the desktop and the browser alike.
#pragma once

#include "platform/draw/painter.h"
#include "platform/house_ads.h"

namespace platform::draw {

// Where a banner of that size and position lies on a logical screen of that size.
Rect bannerRect(AdSize size, AdPosition position, ScreenSize screen);

// The close control of a full-screen ad on a logical screen of that size: in its top right
// corner, large enough for a fingertip.
Rect adCloseControl(ScreenSize screen);

void drawAds(Painter& painter, const HouseAds& ads, ScreenSize screen);

}  // namespace platform::draw
