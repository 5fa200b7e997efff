// Advertising: the three request routines and the handlers of the ads' events.
#include "app/game/game.h"
#include "build_settings.h"

// Keeps banner, interstitial and rewarded ads requested. Where an ad has handlers, they are
// subscribed before loading starts, so that no early event is missed. Closing an interstitial or a
// rewarded ad requests the next one. The reward and close handlers share adWatched_, which tells a
// finished ad from one closed early.
void Game::RequestBanner() {
  bannerView = services_.ads.createBanner(settings::kBannerAdUnit, platform::AdSize::banner(),
                                          platform::AdPosition::Bottom);
  bannerView->loadAd(platform::AdRequest{});
}

void Game::RequestInter() {
  interstitial = services_.ads.createInterstitial(settings::kInterstitialAdUnit);
  interstitial->onAdClosed.subscribe(alive_,
                                     [this](const void* sender, const platform::EventArgs& args) {
                                       HandleOnAdClosed(sender, args);
                                     });
  interstitial->loadAd(platform::AdRequest{});
}

void Game::RequestRewardBasedVideo() {
  rewardedAd = services_.ads.createRewarded(settings::kRewardedAdUnit);
  rewardedAd->onUserEarnedReward.subscribe(
      alive_, [this](const void* sender, const platform::Reward& reward) {
        HandleUserEarnedReward(sender, reward);
      });
  rewardedAd->onAdClosed.subscribe(alive_,
                                   [this](const void* sender, const platform::EventArgs& args) {
                                     HandleRewardedAdClosed(sender, args);
                                   });
  rewardedAd->onAdLoaded.subscribe(alive_,
                                   [this](const void* sender, const platform::EventArgs& args) {
                                     HandleRewardedAdLoaded(sender, args);
                                   });
  rewardedAd->loadAd(platform::AdRequest{});
}

void Game::HandleOnAdClosed(const void*, const platform::EventArgs&) {
  interstitial->destroy();
  RequestInter();
}

void Game::HandleUserEarnedReward(const void*, const platform::Reward&) {
  // Cleared here so that a close event arriving after the reward does not count as an early close.
  adWatched_ = false;
  rewardedVideo();
}

void Game::HandleRewardedAdClosed(const void*, const platform::EventArgs&) {
  // A flag still set means no reward came, so true is copied into adClosedEarly_; the copy has to
  // precede the reset below.
  adClosedEarly_ = adWatched_;
  adWatched_ = false;
  RequestRewardBasedVideo();
  // Drawn after the new request, so that isLoaded() is asked of the next ad and not of the one
  // just closed.
  drawOffer();
}

void Game::HandleRewardedAdLoaded(const void*, const platform::EventArgs&) { drawOffer(); }
