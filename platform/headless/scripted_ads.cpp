// The scripted ad service of the headless backend.
#include "platform/headless/scripted_ads.h"

namespace platform::headless {

void ScriptedInterstitial::show() {
  ++shows;
  showing = true;
  // The flag is already set here, so an onShow that calls close() at once gets past its guard and
  // raises the closed event.
  if (onShow) onShow();
}

void ScriptedInterstitial::close() {
  // An ad that is not on screen raises nothing, so two closes in a row give one event.
  if (!showing) return;
  showing = false;
  loaded = false;
  onAdClosed.raise(this, EventArgs{});
}

void ScriptedRewarded::show() {
  ++shows;
  showing = true;
}

void ScriptedRewarded::load() {
  // Set before the event, so a handler that asks isLoaded() gets true.
  loaded = true;
  onAdLoaded.raise(this, EventArgs{});
}

void ScriptedRewarded::earn() { onUserEarnedReward.raise(this, Reward{"coins", 1}); }

void ScriptedRewarded::close() {
  showing = false;
  loaded = false;
  onAdClosed.raise(this, EventArgs{});
}

void ScriptedAds::initialize(Callback<void(const InitializationStatus&)> onComplete) {
  ++initializations;
  // Held until completeInitialization(); a second initialize() replaces the first callback.
  onComplete_ = std::move(onComplete);
}

void ScriptedAds::completeInitialization() {
  if (onComplete_) onComplete_(InitializationStatus{});
}

std::shared_ptr<BannerView> ScriptedAds::createBanner(const std::string& adUnitId, AdSize size,
                                                      AdPosition position) {
  banners.push_back(std::make_shared<ScriptedBanner>(adUnitId, size, position));
  return banners.back();
}

std::shared_ptr<InterstitialAd> ScriptedAds::createInterstitial(const std::string& adUnitId) {
  // The list shares ownership, so an ad the app has dropped stays alive for the script and for
  // latestInterstitial()'s raw pointer.
  interstitials.push_back(std::make_shared<ScriptedInterstitial>(adUnitId));
  return interstitials.back();
}

std::shared_ptr<RewardedAd> ScriptedAds::createRewarded(const std::string& adUnitId) {
  rewardeds.push_back(std::make_shared<ScriptedRewarded>(adUnitId));
  return rewardeds.back();
}

ScriptedInterstitial* ScriptedAds::latestInterstitial() const {
  return interstitials.empty() ? nullptr : interstitials.back().get();
}

ScriptedRewarded* ScriptedAds::latestRewarded() const {
  return rewardeds.empty() ? nullptr : rewardeds.back().get();
}

bool ScriptedAds::covering() const {
  // Looks past the newest ad: an older one may still be showing, and destroy() does not clear that
  // flag.
  for (const auto& ad : interstitials) {
    if (ad->showing) return true;
  }
  for (const auto& ad : rewardeds) {
    if (ad->showing) return true;
  }
  return false;
}

}  // namespace platform::headless
