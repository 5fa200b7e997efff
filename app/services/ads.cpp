// Advertising: the three request routines and the handlers of the ads' events.
#include "app/game/game.h"
#include "build_settings.h"

// Requests the game's ads and handles their events: a banner with no handlers, plus an
// interstitial and a rewarded ad that are each replaced when they close. Both request routines
// subscribe before they load, and both close handlers call the matching routine again, so the next
// ad is already loading. The rewarded handlers also settle adWatched_ and adClosedEarly_, the
// latter read by the reward offer's notice.
void Game::RequestBanner() {
  bannerView_ = services_.ads.createBanner(settings::kBannerAdUnit, platform::AdSize::banner(),
                                           platform::AdPosition::Bottom);
  bannerView_->loadAd(platform::AdRequest{});
}

void Game::RequestInter() {
  interstitial_ = services_.ads.createInterstitial(settings::kInterstitialAdUnit);
  interstitial_->onAdClosed.subscribe(alive_,
                                      [this](const void* sender, const platform::EventArgs& args) {
                                        HandleOnAdClosed(sender, args);
                                      });
  interstitial_->loadAd(platform::AdRequest{});
}

void Game::RequestRewardBasedVideo() {
  rewardedAd_ = services_.ads.createRewarded(settings::kRewardedAdUnit);
  rewardedAd_->onUserEarnedReward.subscribe(
      alive_, [this](const void* sender, const platform::Reward& reward) {
        HandleUserEarnedReward(sender, reward);
      });
  rewardedAd_->onAdClosed.subscribe(alive_,
                                    [this](const void* sender, const platform::EventArgs& args) {
                                      HandleRewardedAdClosed(sender, args);
                                    });
  rewardedAd_->onAdLoaded.subscribe(alive_,
                                    [this](const void* sender, const platform::EventArgs& args) {
                                      HandleRewardedAdLoaded(sender, args);
                                    });
  rewardedAd_->loadAd(platform::AdRequest{});
}

void Game::HandleOnAdClosed(const void*, const platform::EventArgs&) {
  interstitial_->destroy();
  RequestInter();
}

void Game::HandleUserEarnedReward(const void*, const platform::Reward&) {
  // Cleared before the close event reads it, so a finished ad leaves no early-close notice.
  adWatched_ = false;
  rewardedVideo();
}

void Game::HandleRewardedAdClosed(const void*, const platform::EventArgs&) {
  // Copied before the next line clears it: still true here means no reward event came first.
  adClosedEarly_ = adWatched_;
  adWatched_ = false;
  RequestRewardBasedVideo();
  // Comes after the new request, so the redraw sees the replacement ad's loading state.
  refresh();
}

void Game::HandleRewardedAdLoaded(const void*, const platform::EventArgs&) { refresh(); }
