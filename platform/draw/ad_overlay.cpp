// Drawing the house ads.
#include "platform/draw/ad_overlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/draw/focus_ring.h"
#include "platform/text.h"

namespace platform::draw {
namespace {

constexpr const char* kClose = "✕";

// Every text keeps a contrast of at least 4.5:1 with what it is drawn on.
constexpr Color kAdBack{38, 30, 78, 255};
constexpr Color kAdCard{255, 252, 246, 255};
constexpr Color kAdInk{52, 48, 74, 255};
constexpr Color kAdAccent{194, 79, 28, 255};
constexpr Color kAdGold{246, 190, 60, 255};
constexpr Color kAdDone{27, 112, 104, 255};
constexpr Color kWhite{255, 255, 255, 255};
constexpr float kCloseSize = 96;
constexpr float kCardWidth = 560;

}  // namespace

// A banner's size in ad units is twice that in logical units (a phone's density-independent
// pixels, the 720-unit width being about 360 of them).
Rect bannerRect(AdSize size, AdPosition position, ScreenSize screen) {
  const float w = static_cast<float>(size.width) * 2;
  const float h = static_cast<float>(size.height) * 2;
  float x = (screen.w - w) / 2;
  float y = screen.h - h;
  switch (position) {
    case AdPosition::Top: y = 0; break;
    case AdPosition::TopLeft:
      x = 0;
      y = 0;
      break;
    case AdPosition::TopRight:
      x = screen.w - w;
      y = 0;
      break;
    case AdPosition::BottomLeft: x = 0; break;
    case AdPosition::BottomRight: x = screen.w - w; break;
    case AdPosition::Center: y = (screen.h - h) / 2; break;
    case AdPosition::Bottom: break;
  }
  return {x, y, w, h};
}

namespace {

// The whole seconds left of the rewarded ad's countdown, as shown.
int secondsLeft(const HouseAds& ads) { return static_cast<int>(std::ceil(ads.rewardRemaining())); }

// The card and what it holds are placed from the card's top left corner, the card centred
// across the screen and, on a screen too low for it at its portrait height, down it too.
void drawFullScreen(Painter& painter, const HouseAds& ads, const Letterbox& box) {
  const ScreenSize screen = box.screen;
  const HouseAdContent& says = ads.content();
  painter.fill(box.window(), kAdBack, 0, false);
  painter.text(says.mark, {30, 50, 200, 50}, {26, {200, 190, 240, 255}, false});
  const Rect close = adCloseControl(screen);
  painter.fill(close, {255, 255, 255, 60}, kCloseSize / 2, false);
  painter.text(kClose, close, {44, kWhite, true});

  // The rewarded ad's card is taller: its countdown sits below the promotion.
  const bool rewarded = ads.overlay() == HouseAds::Overlay::Rewarded;
  const float cardHeight = rewarded ? 660.0f : 480.0f;
  const float x = (screen.w - kCardWidth) / 2;
  const float y = std::min(300.0f, (screen.h - cardHeight) / 2);
  painter.fill({x, y, kCardWidth, cardHeight}, kAdCard, 36, false);
  if (!painter.sprite("Sprites/star", {x + 205, y + 50, 150, 150})) {
    painter.fill({x + 205, y + 50, 150, 150}, kAdGold, 75, false);
  }
  painter.text(says.promoTitle, {x + 20, y + 220, 520, 100}, {84, kAdAccent, true});
  painter.text(says.promoBody, {x + 50, y + 330, 460, 120}, {30, kAdInk, false});

  if (rewarded) {
    if (ads.rewardEarned()) {
      painter.text(says.rewardDone, {x + 20, y + 520, 520, 80}, {40, kAdDone, true});
    } else {
      painter.text(says.rewardWait, {x + 20, y + 480, 520, 50}, {30, kAdInk, false});
      const int seconds = secondsLeft(ads);
      const Rect count{x + 230, y + 540, 100, 100};
      painter.fill(count, kAdAccent, 50, false);
      painter.text(std::to_string(seconds), count, {52, kWhite, true});
    }
  }
}

}  // namespace

Rect adCloseControl(ScreenSize screen) {
  return {screen.w - kCloseSize - 24, 30, kCloseSize, kCloseSize};
}

void drawAds(Painter& painter, const HouseAds& ads, const Letterbox& box, bool closeFocused) {
  const ScreenSize screen = box.screen;
  if (auto banner = ads.banner()) {
    const Rect r = bannerRect(banner->first, banner->second, screen);
    painter.fill(r, kAdBack, 14, false);
    painter.fill({r.x + 10, r.y + 20, 150, 60}, kAdGold, 10, false);
    painter.text(ads.content().mark, {r.x + 14, r.y + 20, 142, 60}, {24, kAdInk, true});
    painter.text(ads.content().banner, {r.x + 172, r.y + 6, r.w - 182, r.h - 12},
                 {28, kWhite, false});
  }
  if (ads.overlay() == HouseAds::Overlay::None) return;
  drawFullScreen(painter, ads, box);
  if (closeFocused) drawFocusRing(painter, adCloseControl(screen));
}

std::vector<AccessibleNode> adAccessibleNodes(const HouseAds& ads, ScreenSize screen) {
  if (ads.overlay() == HouseAds::Overlay::None) return {};
  const HouseAdContent& says = ads.content();
  const Rect whole{0, 0, screen.w, screen.h};
  using Role = AccessibleNode::Role;
  std::vector<AccessibleNode> nodes{{Role::Dialog, nullptr, -1, u16(says.mark), whole, true},
                                    {Role::Text, nullptr, 0, u16(says.promoTitle), whole, true},
                                    {Role::Text, nullptr, 0, u16(says.promoBody), whole, true}};
  if (ads.overlay() == HouseAds::Overlay::Rewarded) {
    const std::string status = ads.rewardEarned()
                                   ? says.rewardDone
                                   : says.rewardWait + " " + std::to_string(secondsLeft(ads));
    nodes.push_back({Role::Text, nullptr, 0, u16(status), whole, true});
  }
  nodes.push_back({Role::Button, nullptr, 0, u16(says.close), adCloseControl(screen), true});
  return nodes;
}

}  // namespace platform::draw
