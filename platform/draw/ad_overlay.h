// How the house ads look: the banner at its edge of the screen and the full-screen
// interstitial and rewarded overlays with their close control. The texts are the ones the
// app gave the house ads. Drawn over the widget tree by the desktop and the browser alike.
#pragma once

#include <vector>

#include "platform/accessible_tree.h"
#include "platform/draw/letterbox.h"
#include "platform/draw/painter.h"
#include "platform/house_ads.h"

namespace platform::draw {

// Where a banner of that size and position lies on a logical screen of that size.
Rect bannerRect(AdSize size, AdPosition position, ScreenSize screen);

// The close control of a full-screen ad on a logical screen of that size: in its top right
// corner, large enough for a fingertip.
Rect adCloseControl(ScreenSize screen);

// Over the window `box` maps; a full-screen ad's backdrop covers the bars too. `closeFocused`:
// the keys' focus is on the close control, which is then ringed.
void drawAds(Painter& painter, const HouseAds& ads, const Letterbox& box, bool closeFocused = false);

// A full-screen ad as a screen reader meets it: a dialog named by the ad's mark, holding the
// promotion and the rewarded ad's countdown (or its reward earned) as texts, then the close
// control. None while no ad covers the screen. The nodes name no widget.
std::vector<AccessibleNode> adAccessibleNodes(const HouseAds& ads, ScreenSize screen);

}  // namespace platform::draw
