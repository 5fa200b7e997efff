// Headless advertising: nothing is fetched or drawn. A test decides when an ad has loaded,
// when it is closed and when its reward is earned; every call the app makes is recorded.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ad_screen.h"
#include "platform/ads.h"
#include "platform/callback.h"

namespace platform::headless {

class ScriptedBanner : public BannerView {
 public:
  ScriptedBanner(std::string unit, AdSize adSize, AdPosition adPosition)
      : unitId(std::move(unit)), size(adSize), position(adPosition) {}
  void loadAd(const AdRequest&) override { ++loads; }
  std::string unitId;
  AdSize size;
  AdPosition position;
  int loads = 0;
};

class ScriptedInterstitial : public InterstitialAd {
 public:
  explicit ScriptedInterstitial(std::string unit) : unitId(std::move(unit)) {}
  void loadAd(const AdRequest&) override { ++loads; }
  bool isLoaded() const override { return loaded && !destroyed; }
  void show() override;
  void destroy() override { destroyed = true; }
  // Scripting: the player dismisses the ad on screen.
  void close();

  std::string unitId;
  int loads = 0;
  int shows = 0;
  bool loaded = false;
  bool showing = false;
  bool destroyed = false;
  Callback<void()> onShow;  // scripting: runs when the app shows it
};

class ScriptedRewarded : public RewardedAd {
 public:
  explicit ScriptedRewarded(std::string unit) : unitId(std::move(unit)) {}
  void loadAd(const AdRequest&) override { ++loads; }
  bool isLoaded() const override { return loaded; }
  void show() override;
  // Scripting: the ad finishes loading (setting `loaded` alone raises no event); the reward
  // is earned; the ad is dismissed.
  void load();
  void earn();
  void close();

  std::string unitId;
  int loads = 0;
  int shows = 0;
  bool loaded = false;
  bool showing = false;
};

class ScriptedAds : public Ads, public AdScreen {
 public:
  void initialize(Callback<void(const InitializationStatus&)> onComplete) override;
  std::shared_ptr<BannerView> createBanner(const std::string& adUnitId, AdSize size,
                                           AdPosition position) override;
  std::shared_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId) override;
  std::shared_ptr<RewardedAd> createRewarded(const std::string& adUnitId) override;

  // What the app reported of the player's play (-1: no count reported).
  void reportLevelsSolved(int total) override { levelsSolved = total; }
  void reportPlaying(bool onPlayScreen) override { playing = onPlayScreen; }
  void reportHintBought() override { ++hintsBought; }

  // Scripting: finishes the initialisation, calling the app's completion callback.
  void completeInitialization();

  ScriptedInterstitial* latestInterstitial() const;
  ScriptedRewarded* latestRewarded() const;
  // True while an interstitial or rewarded ad covers the screen. It is closed by the
  // script, not by a close control.
  bool covering() const override;

  int initializations = 0;
  int levelsSolved = -1;
  bool playing = false;
  int hintsBought = 0;
  std::vector<std::shared_ptr<ScriptedBanner>> banners;
  std::vector<std::shared_ptr<ScriptedInterstitial>> interstitials;
  std::vector<std::shared_ptr<ScriptedRewarded>> rewardeds;

 private:
  Callback<void(const InitializationStatus&)> onComplete_;
};

}  // namespace platform::headless
