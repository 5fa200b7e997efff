// House advertising for the desktop and the browser: local ads, no network. A requested ad
// loads after a short delay; a shown interstitial or rewarded ad covers the screen until the
// player closes it; a rewarded ad counts down a few seconds and then earns its reward. Like a
// real ad network's frequency cap, the service decides when it has an interstitial to give:
// it reports one loaded only once the player has solved `levelsBeforeInterstitials` levels,
// `interstitialInterval` seconds of play (on the play screen, with the app in focus) have
// passed since the start or the last full-screen ad of either kind, and no hint was bought in
// the last `hintQuietSeconds`. Events are queued and delivered by update(), which the main
// loop calls every frame.
//
// Nothing here draws or reads a clock: the loop pushes time in, draw/ad_overlay.h draws the
// state.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ad_screen.h"
#include "platform/ads.h"
#include "platform/callback.h"

namespace platform {

// What the house ads say and give: the app's own texts and reward.
struct HouseAdContent {
  std::string mark;        // tells the player that this is an ad
  std::string banner;      // the banner's line
  std::string promoTitle;  // the full-screen ads' headline
  std::string promoBody;   // and the line below it
  std::string rewardWait;  // above the rewarded ad's countdown
  std::string rewardDone;  // in its place once the reward is earned
  std::string close;       // the close control's name, for a screen reader
  Reward reward;           // what a rewarded ad earns
};

struct HouseAdSettings {
  double loadDelay = 1.5;             // seconds from a request to a loaded ad
  double interstitialInterval = 180;  // seconds of play from a full-screen ad to an interstitial
  double rewardSeconds = 5;           // the rewarded ad's countdown
  HouseAdContent content;
  int levelsBeforeInterstitials = 5;  // levels solved in all before the first interstitial
  double hintQuietSeconds = 30;       // no interstitial this soon after a hint was bought
};

class HouseAds : public Ads, public AdScreen {
 public:
  enum class Overlay { None, Interstitial, Rewarded };

  explicit HouseAds(HouseAdSettings settings) : settings_(settings) {}

  void initialize(Callback<void(const InitializationStatus&)> onComplete) override;
  std::shared_ptr<BannerView> createBanner(const std::string& adUnitId, AdSize size,
                                           AdPosition position) override;
  std::shared_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId) override;
  std::shared_ptr<RewardedAd> createRewarded(const std::string& adUnitId) override;

  void reportLevelsSolved(int total) override { levelsSolved_ = total; }
  void reportPlaying(bool onPlayScreen) override { playing_ = onPlayScreen; }
  void reportHintBought() override { hintBoughtAt_ = now_; }

  // Advances to `now` (the loop's clock): loads complete, play time runs, the countdown runs,
  // queued events are delivered.
  void update(double now) override;
  void focus(bool hasFocus) override { focused_ = hasFocus; }
  // Whether the pacing lets an interstitial show now.
  bool interstitialDue() const;
  // Seconds of play counted so far.
  double playTime() const { return playTime_; }

  // ---- What the screen shows ---------------------------------------------------------------
  const HouseAdContent& content() const { return settings_.content; }
  Overlay overlay() const { return overlay_; }
  bool covering() const override { return overlay_ != Overlay::None; }
  // Seconds left of the rewarded countdown (0 once the reward is earned).
  double rewardRemaining() const;
  bool rewardEarned() const { return rewardEarned_; }
  // The size and position of the newest banner still held by the app and loaded.
  std::optional<std::pair<AdSize, AdPosition>> banner() const;
  // The player's close control on the overlay; the closed event follows on the next update.
  void closeOverlay() override;

  // True while the overlay changes by itself (the countdown runs).
  bool animating() const override { return overlay_ == Overlay::Rewarded && !rewardEarned_; }
  // The earliest time at which update() has something to do, if any.
  std::optional<double> nextWake() const override;

  struct Ad;  // the state every format shares

 private:
  void deliver(Callback<void()> event) { queue_.push_back(std::move(event)); }
  // A full-screen ad the app shows covers the screen, unless one already does.
  void showOverlay(std::shared_ptr<Ad> ad, Overlay overlay);

  HouseAdSettings settings_;
  double now_ = 0;
  // Play time: counted while the play screen is shown and the app has focus.
  double playTime_ = 0;
  bool playing_ = false;
  bool focused_ = true;
  double lastFullScreen_ = 0;  // play time; play starts as if an ad had just been shown
  int levelsSolved_ = 0;
  std::optional<double> hintBoughtAt_;
  Overlay overlay_ = Overlay::None;
  double shownAt_ = 0;
  bool rewardEarned_ = false;
  std::vector<std::weak_ptr<Ad>> ads_;
  std::shared_ptr<Ad> onScreen_;
  std::vector<Callback<void()>> queue_;
};

}  // namespace platform
