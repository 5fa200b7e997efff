// House ads: delayed loads, the interstitial fill cap, the overlays, and events that arrive
// only on the main loop's update, never inside the call that caused them.
#include "platform/house_ads.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::HouseAds;
using platform::HouseAdSettings;

// The tests take their times from these values: a load takes 1.5 s, interstitials fill at least 60
// s apart, and a rewarded ad counts down 5 s. The reward is set by name inside a lambda so that
// the finished object can still be const.
const HouseAdSettings kSettings = [] {
  HouseAdSettings settings{1.5, 60, 5, {}};
  settings.content.reward = {"hint", 2};
  return settings;
}();

// Filled by handlers that capture it by reference, so it has to be alive at each update that may
// deliver an event.
struct Events {
  int loaded = 0;  // counted only while the ad answers that it is loaded
  int closed = 0;
  int earned = 0;
  platform::Reward reward;
};

// Passed with every subscription. At namespace scope it outlives the ads that each test creates.
std::shared_ptr<int> owner = std::make_shared<int>(0);

TEST(HouseAds, AnInterstitialFillsAfterTheLoadDelayAndAtMostOncePerInterval) {
  // Each row: when the ad is requested, then whether it is loaded at each probe time.
  const struct {
    // The fill time is the later of the request plus 1.5 s and the last show plus 60 s. Asked at
    // 0, the interval decides (60, not 1.5); asked at 59, the load delay does (60.5).
    double requestAt;
    std::vector<std::pair<double, bool>> probes;
  } cases[] = {
      {0, {{1.4, false}, {59.9, false}, {60, true}}},    // play starts as if one had just shown
      {59, {{60, false}, {60.4, false}, {60.5, true}}},  // the load delay still applies
      {100, {{101.4, false}, {101.5, true}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.requestAt);
    HouseAds ads(kSettings);
    // loadAd takes no time argument, so the clock has to reach the request time first.
    ads.update(c.requestAt);
    auto ad = ads.createInterstitial("unit");
    ad->loadAd({});
    for (auto [at, loaded] : c.probes) {
      ads.update(at);
      EXPECT_EQ(ad->isLoaded(), loaded) << "at " << at;
    }
  }

  // The second ad is requested at 61, right after the first one shows. Its load delay would end at
  // 62.5, but the interval holds it back until 61 + 60 = 121.
  HouseAds ads(kSettings);
  auto first = ads.createInterstitial("unit");
  first->loadAd({});
  ads.update(61);
  ASSERT_TRUE(first->isLoaded());
  first->show();
  EXPECT_EQ(ads.overlay(), HouseAds::Overlay::Interstitial);
  ads.closeOverlay();
  auto second = ads.createInterstitial("unit");
  second->loadAd({});
  ads.update(100);
  EXPECT_FALSE(second->isLoaded()) << "60 s have not passed since the last one showed";
  EXPECT_EQ(ads.nextWake(), 121);
  ads.update(121);
  EXPECT_TRUE(second->isLoaded());
}

TEST(HouseAds, ClosingAnInterstitialDeliversItsEventOnTheNextUpdate) {
  HouseAds ads(kSettings);
  auto ad = ads.createInterstitial("unit");
  Events events;
  ad->onAdClosed.subscribe(owner,
                           [&](const void*, const platform::EventArgs&) { ++events.closed; });
  ad->show();
  EXPECT_EQ(ads.overlay(), HouseAds::Overlay::None) << "not loaded: nothing shows";
  ad->loadAd({});
  // One jump passes both the load delay and the first interval.
  ads.update(60);
  ad->show();
  ASSERT_EQ(ads.overlay(), HouseAds::Overlay::Interstitial);
  EXPECT_FALSE(ad->isLoaded()) << "a shown ad is used up";
  ads.closeOverlay();
  EXPECT_EQ(ads.overlay(), HouseAds::Overlay::None);
  EXPECT_EQ(events.closed, 0);
  ads.update(60.1);
  EXPECT_EQ(events.closed, 1);
}

TEST(HouseAds, ARewardedAdLoadsEarnsAfterItsCountdownAndClosesWithOrWithoutTheReward) {
  // Each row: how long the player waits before closing, and whether the reward came.
  const struct {
    // Counted from the show at 1.5, so the rows close at 6.4, 6.5 and 13.5; exactly 5 s already
    // earns the reward.
    double closeAfter;
    bool earned;
  } cases[] = {{4.9, false}, {5.0, true}, {12, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.closeAfter);
    HouseAds ads(kSettings);
    auto ad = ads.createRewarded("unit");
    Events events;
    ad->onUserEarnedReward.subscribe(owner, [&](const void*, const platform::Reward& reward) {
      ++events.earned;
      events.reward = reward;
    });
    ad->onAdClosed.subscribe(owner,
                             [&](const void*, const platform::EventArgs&) { ++events.closed; });
    ad->onAdLoaded.subscribe(owner, [&](const void*, const platform::EventArgs&) {
      if (ad->isLoaded()) ++events.loaded;
    });
    ad->loadAd({});
    ads.update(1.4);
    EXPECT_FALSE(ad->isLoaded());
    EXPECT_EQ(events.loaded, 0);
    ads.update(1.5);
    ASSERT_TRUE(ad->isLoaded()) << "no fill cap on rewarded ads";
    EXPECT_EQ(events.loaded, 1) << "announced on the update that loads it";
    ad->show();
    ASSERT_EQ(ads.overlay(), HouseAds::Overlay::Rewarded);
    // Two of the five seconds have passed since the show, which leaves 3.
    ads.update(3.5);
    EXPECT_DOUBLE_EQ(ads.rewardRemaining(), 3);
    EXPECT_TRUE(ads.animating());
    // The clock moves before the close, so the countdown is judged at the closing time.
    ads.update(1.5 + c.closeAfter);
    ads.closeOverlay();
    // Delivers the close event. In the 4.9 row this update lands at about 6.5, when the countdown
    // would have run out, yet a closed ad must earn nothing.
    ads.update(1.5 + c.closeAfter + 0.1);
    EXPECT_EQ(events.earned, c.earned ? 1 : 0);
    if (c.earned) {
      EXPECT_EQ(events.reward.type, "hint") << "the reward the app configured";
      EXPECT_EQ(events.reward.amount, 2);
    }
    EXPECT_EQ(ads.rewardEarned(), c.earned);
    EXPECT_EQ(events.closed, 1);
    EXPECT_EQ(events.loaded, 1);
    EXPECT_EQ(ads.overlay(), HouseAds::Overlay::None);
  }
}

TEST(HouseAds, OneFullScreenAdAtATime) {
  HouseAds ads(kSettings);
  auto rewarded = ads.createRewarded("r");
  auto interstitial = ads.createInterstitial("i");
  rewarded->loadAd({});
  interstitial->loadAd({});
  // Late enough for both ads to be loaded, so only the open overlay can refuse the second show.
  ads.update(61);
  rewarded->show();
  interstitial->show();
  EXPECT_EQ(ads.overlay(), HouseAds::Overlay::Rewarded);
  EXPECT_TRUE(interstitial->isLoaded()) << "the refused show used nothing up";
}

TEST(HouseAds, TheBannerShowsOnceLoadedAndWhileTheAppHoldsIt) {
  HouseAds ads(kSettings);
  auto banner = ads.createBanner("b", platform::AdSize::banner(), platform::AdPosition::Bottom);
  banner->loadAd({});
  ads.update(1);
  EXPECT_FALSE(ads.banner());
  ads.update(1.5);
  ASSERT_TRUE(ads.banner());
  EXPECT_EQ(ads.banner()->first, platform::AdSize::banner());
  EXPECT_EQ(ads.banner()->second, platform::AdPosition::Bottom);
  // Drops the test's only handle to the banner, as a destroyed scene would.
  banner.reset();
  ads.update(2);
  EXPECT_FALSE(ads.banner()) << "the scene that held it is gone";
}

TEST(HouseAds, InitialisationCompletesOnTheNextUpdate) {
  HouseAds ads(kSettings);
  int completed = 0;
  ads.initialize([&](const platform::InitializationStatus&) { ++completed; });
  EXPECT_EQ(completed, 0);
  // The clock need not advance: an update at time 0 is enough to deliver the callback.
  ads.update(0);
  EXPECT_EQ(completed, 1);
}

}  // namespace
