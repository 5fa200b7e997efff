// Drawing the house ads.
#include "platform/draw/ad_overlay.h"

#include <cmath>
#include <string>

namespace platform::draw {
namespace {

constexpr const char* kClose = "✕";

constexpr Color kAdBack{38, 30, 78, 255};
constexpr Color kAdCard{255, 252, 246, 255};
constexpr Color kAdInk{52, 48, 74, 255};
constexpr Color kAdAccent{232, 118, 62, 255};
constexpr Color kAdGold{246, 190, 60, 255};
constexpr Color kWhite{255, 255, 255, 255};

// The banner's rectangle: its size in ad units is twice that in logical units (a phone's
// density-independent pixels, the 720-unit width being about 360 of them).
Rect bannerRect(AdSize size, AdPosition position) {
  const float w = static_cast<float>(size.width) * 2;
  const float h = static_cast<float>(size.height) * 2;
  float x = (kLogicalWidth - w) / 2;
  float y = kLogicalHeight - h;
  switch (position) {
    case AdPosition::Top: y = 0; break;
    case AdPosition::TopLeft:
      x = 0;
      y = 0;
      break;
    case AdPosition::TopRight:
      x = kLogicalWidth - w;
      y = 0;
      break;
    case AdPosition::BottomLeft: x = 0; break;
    case AdPosition::BottomRight: x = kLogicalWidth - w; break;
    case AdPosition::Center: y = (kLogicalHeight - h) / 2; break;
    case AdPosition::Bottom: break;
  }
  return {x, y, w, h};
}

void drawFullScreen(Painter& painter, const HouseAds& ads) {
  const HouseAdContent& says = ads.content();
  painter.fill({0, 0, kLogicalWidth, kLogicalHeight}, kAdBack, 0, false);
  painter.text(says.mark, {30, 50, 200, 50}, {26, {200, 190, 240, 255}, false});
  painter.fill(kAdCloseControl, {255, 255, 255, 60}, 42, false);
  painter.text(kClose, kAdCloseControl, {44, kWhite, true});

  // The rewarded ad's card is taller: its countdown sits below the promotion.
  const bool rewarded = ads.overlay() == HouseAds::Overlay::Rewarded;
  painter.fill({80, 300, 560, rewarded ? 660.0f : 480.0f}, kAdCard, 36, false);
  if (!painter.sprite("Sprites/star", {285, 350, 150, 150})) {
    painter.fill({285, 350, 150, 150}, kAdGold, 75, false);
  }
  painter.text(says.promoTitle, {100, 520, 520, 100}, {84, kAdAccent, true});
  painter.text(says.promoBody, {130, 630, 460, 120}, {30, kAdInk, false});

  if (rewarded) {
    if (ads.rewardEarned()) {
      painter.text(says.rewardDone, {100, 820, 520, 80}, {40, {46, 150, 140, 255}, true});
    } else {
      painter.text(says.rewardWait, {100, 780, 520, 50}, {30, kAdInk, false});
      const int seconds = static_cast<int>(std::ceil(ads.rewardRemaining()));
      painter.fill({310, 840, 100, 100}, kAdAccent, 50, false);
      painter.text(std::to_string(seconds), {310, 840, 100, 100}, {52, kWhite, true});
    }
  }
}

}  // namespace

void drawAds(Painter& painter, const HouseAds& ads) {
  if (auto banner = ads.banner()) {
    const Rect r = bannerRect(banner->first, banner->second);
    painter.fill(r, kAdBack, 14, false);
    painter.fill({r.x + 12, r.y + 28, 110, 44}, kAdGold, 10, false);
    painter.text(ads.content().mark, {r.x + 22, r.y + 28, 90, 44}, {20, kAdInk, true});
    painter.text(ads.content().banner, {r.x + 134, r.y + 8, r.w - 146, r.h - 16},
                 {28, kWhite, false});
  }
  if (ads.overlay() != HouseAds::Overlay::None) drawFullScreen(painter, ads);
}

}  // namespace platform::draw
