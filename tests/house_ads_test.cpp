// House ads: delayed loads, the interstitial's pacing, the overlays, and events that arrive
// only on the main loop's update, never inside the call that caused them.
#include "platform/house_ads.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::HouseAds;
using platform::HouseAdSettings;

// Seconds throughout: a load takes 1.5, interstitials are 60 of play apart, and a rewarded ad
// counts down from 5. The lambda lets the nested reward be filled in while the settings themselves
// stay const.
const HouseAdSettings kSettings = [] {
  HouseAdSettings settings{1.5, 60, 5, {}};
  settings.content.reward = {"hint", 2};
  return settings;
}();

// Tallies the events one ad delivers. The handlers capture it by reference, so it has to live as
// long as updates are still being run.
struct Events {
  int loaded = 0;  // counted only while the ad answers that it is loaded
  int closed = 0;
  int earned = 0;
  platform::Reward reward;
};

// The owner handed to every subscribe call. It sits at namespace scope so that it outlives the ads
// of each test.
std::shared_ptr<int> owner = std::make_shared<int>(0);

// Ads on the play screen of a player past the levels before interstitials.
void startPlaying(HouseAds& ads) {
  // Five is the smallest count that lets interstitials through; the pacing test shows that four is
  // too few.
  ads.reportLevelsSolved(5);
  ads.reportPlaying(true);
}

// An interstitial needs both its load delay and the interval of play, so the later of the two
// decides. Requested at 59, it has loaded by 59 + 1.5 = 60.5, after the interval ended at 60;
// requested at 0, it waits for the 60.
TEST(HouseAds, AnInterstitialFillsAfterTheLoadDelayAndAnIntervalOfPlay) {
  // Each row: when the ad is requested, then whether it is loaded at each probe time.
  const struct {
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
    startPlaying(ads);
    // Moves the clock to the request time before loadAd, since the load delay runs from there. The
    // single jump to 100 also counts as play, which is why the last row waits only for the load.
    ads.update(c.requestAt);
    auto ad = ads.createInterstitial("unit");
    ad->loadAd({});
    for (auto [at, loaded] : c.probes) {
      ads.update(at);
      EXPECT_EQ(ad->isLoaded(), loaded) << "at " << at;
    }
  }
}

// The pacing as a player meets it: interstitials 60 s of play apart (kSettings), after five
// solved levels, never within 30 s of a bought hint.
TEST(HouseAds, InterstitialsWaitForSolvedLevelsPlayTimeAndAQuietSpellAfterAHint) {
  // One action of a scripted session. Only Play, Away and OffScreen take their length from amount;
  // a shown ad stays up for a fixed time, and the rest take no time.
  struct Step {
    enum Kind { Solved, Play, Away, OffScreen, Hint, Rewarded, Interstitial, Due } kind;
    double amount = 0;  // levels solved, seconds, or (Due) 1 for due and 0 for not
  };
  using S = Step;
  const struct {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"four levels are too few",
       {{S::Solved, 4}, {S::Play, 100}, {S::Due, 0}, {S::Solved, 5}, {S::Due, 1}}},
      {"a minute of play",
       {{S::Solved, 5}, {S::Play, 59.5}, {S::Due, 0}, {S::Play, 0.5}, {S::Due, 1}}},
      {"time with the app out of focus is not play",
       {{S::Solved, 5}, {S::Play, 30}, {S::Away, 300}, {S::Due, 0}, {S::Play, 30}, {S::Due, 1}}},
      {"time off the play screen is not play",
       {{S::Solved, 5}, {S::Play, 30}, {S::OffScreen, 300}, {S::Due, 0}, {S::Play, 30}, {S::Due, 1}}},
      {"a rewarded ad counts as the last full-screen ad",
       {{S::Solved, 5},
        {S::Play, 50},
        {S::Rewarded},
        {S::Play, 59.5},
        {S::Due, 0},
        {S::Play, 0.5},
        {S::Due, 1}}},
      {"so does an interstitial",
       {{S::Solved, 5}, {S::Play, 60}, {S::Interstitial}, {S::Play, 59.5}, {S::Due, 0},
        {S::Play, 0.5}, {S::Due, 1}}},
      {"a hint holds it back for 30 s",
       {{S::Solved, 5}, {S::Play, 50}, {S::Hint}, {S::Play, 29.5}, {S::Due, 0}, {S::Play, 0.5},
        {S::Due, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HouseAds ads(kSettings);
    // Play time runs from the start, whatever the solved count. In the first case the 100 s are
    // played with four levels, so the fifth makes the ad due at once.
    ads.reportPlaying(true);
    double now = 0;
    auto pass = [&](double seconds) {
      // In steps, as frames come.
      for (double end = now + seconds; now < end - 1e-9;) {
        now = std::min(end, now + 0.5);
        ads.update(now);
      }
    };
    auto interstitial = ads.createInterstitial("i");
    auto rewarded = ads.createRewarded("r");
    interstitial->loadAd({});
    rewarded->loadAd({});
    for (std::size_t k = 0; k < c.steps.size(); ++k) {
      const Step& step = c.steps[k];
      SCOPED_TRACE("step " + std::to_string(k));
      switch (step.kind) {
        case S::Solved: ads.reportLevelsSolved(static_cast<int>(step.amount)); break;
        case S::Play: pass(step.amount); break;
        case S::Away:
          ads.focus(false);
          pass(step.amount);
          ads.focus(true);
          break;
        case S::OffScreen:
          ads.reportPlaying(false);
          pass(step.amount);
          ads.reportPlaying(true);
          break;
        // In the hint case this comes at 50 s. By 79.5 s the 60 s interval is long over, so only
        // the hint still holds the ad back, until 80.
        case S::Hint: ads.reportHintBought(); break;
        case S::Rewarded:
        case S::Interstitial: {
          const bool isRewarded = step.kind == S::Rewarded;
          // Without a loaded ad, show would open nothing and the rest of the case would prove
          // nothing about pacing.
          ASSERT_TRUE(isRewarded ? rewarded->isLoaded() : interstitial->isLoaded());
          isRewarded ? rewarded->show() : interstitial->show();
          // If these 10 s counted as play, the 59.5 s that follow would already make the
          // interstitial due.
          pass(10);  // watched: no play meanwhile
          ads.closeOverlay();
          // Showing used the ad up. Without a new load the later Due 1 would fail for want of an
          // ad; the load finishes well within the 59.5 s.
          isRewarded ? rewarded->loadAd({}) : interstitial->loadAd({});
          break;
        }
        case S::Due: EXPECT_EQ(interstitial->isLoaded(), step.amount == 1); break;
      }
    }
  }
}

TEST(HouseAds, ClosingAnInterstitialDeliversItsEventOnTheNextUpdate) {
  HouseAds ads(kSettings);
  startPlaying(ads);
  auto ad = ads.createInterstitial("unit");
  Events events;
  ad->onAdClosed.subscribe(owner,
                           [&](const void*, const platform::EventArgs&) { ++events.closed; });
  ad->show();
  EXPECT_EQ(ads.overlay(), HouseAds::Overlay::None) << "not loaded: nothing shows";
  ad->loadAd({});
  // One update covers both the load delay and the interval of play.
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

// Play is never reported here, so the ad loads without the solved levels or play time an
// interstitial needs. Closing times count from the show at 1.5: closing at 6.4 earns nothing,
// closing at 6.5 does, so the end of the countdown is included.
TEST(HouseAds, ARewardedAdLoadsEarnsAfterItsCountdownAndClosesWithOrWithoutTheReward) {
  // Each row: how long the player waits before closing, and whether the reward came.
  const struct {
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
      // Checking inside the handler proves that the ad is already usable when the event arrives,
      // so a listener may show it straight away.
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
    // Two seconds after the show, 5 - 2 = 3 remain.
    ads.update(3.5);
    EXPECT_DOUBLE_EQ(ads.rewardRemaining(), 3);
    EXPECT_TRUE(ads.animating());
    ads.update(1.5 + c.closeAfter);
    ads.closeOverlay();
    // The extra update is needed because closing only queues the event.
    ads.update(1.5 + c.closeAfter + 0.1);
    EXPECT_EQ(events.earned, c.earned ? 1 : 0);
    if (c.earned) {
      EXPECT_EQ(events.reward.type, "hint") << "the reward the app configured";
      EXPECT_EQ(events.reward.amount, 2);
    }
    EXPECT_EQ(ads.rewardEarned(), c.earned);
    EXPECT_EQ(events.closed, 1);
    // Still one: closing does not load the next ad by itself.
    EXPECT_EQ(events.loaded, 1);
    EXPECT_EQ(ads.overlay(), HouseAds::Overlay::None);
  }
}

TEST(HouseAds, OneFullScreenAdAtATime) {
  HouseAds ads(kSettings);
  startPlaying(ads);
  auto rewarded = ads.createRewarded("r");
  auto interstitial = ads.createInterstitial("i");
  rewarded->loadAd({});
  interstitial->loadAd({});
  // Late enough for both ads to be ready, so only the open overlay can refuse the second show.
  ads.update(61);
  interstitial->show();
  rewarded->show();
  EXPECT_EQ(ads.overlay(), HouseAds::Overlay::Interstitial);
  EXPECT_TRUE(rewarded->isLoaded()) << "the refused show used nothing up";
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
  // Drops the test's only handle. The banner disappears only if the ads object does not keep it
  // alive itself.
  banner.reset();
  ads.update(2);
  EXPECT_FALSE(ads.banner()) << "the scene that held it is gone";
}

TEST(HouseAds, InitialisationCompletesOnTheNextUpdate) {
  HouseAds ads(kSettings);
  int completed = 0;
  ads.initialize([&](const platform::InitializationStatus&) { ++completed; });
  EXPECT_EQ(completed, 0);
  // Time zero is enough: completion waits for an update, not for time to pass.
  ads.update(0);
  EXPECT_EQ(completed, 1);
}

}  // namespace
