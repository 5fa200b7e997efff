// House ads: delayed loads, the interstitial's pacing, the overlays and their events.
#include "platform/house_ads.h"

#include <algorithm>

namespace platform {

// Runs ads on the time passed to update(): a request becomes a loaded ad, showing it puts up the
// single overlay, and callbacks go through a queue. The app-facing objects own the shared state,
// while the service keeps weak references plus a strong one to the ad on screen. loadAd() only
// stamps the request time; update() does the loading, then the countdown, then the delivery.
// nextWake() repeats update()'s conditions, so the two must change together.
struct HouseAds::Ad {
  enum class Kind { Banner, Interstitial, Rewarded };
  explicit Ad(Kind k, AdSize s = {0, 0}, AdPosition p = AdPosition::Bottom)
      : kind(k), size(s), position(p) {}
  Kind kind;
  AdSize size{0, 0};
  AdPosition position = AdPosition::Bottom;
  // Empty when no load has been asked for since the last show.
  std::optional<double> requestedAt;
  bool loaded = false;
  bool destroyed = false;
  // The app-facing object, for raising its events.
  InterstitialAd* interstitial = nullptr;
  RewardedAd* rewarded = nullptr;
};

namespace {

class HouseBanner : public BannerView {
 public:
  HouseBanner(std::shared_ptr<HouseAds::Ad> state, const double& now)
      : state_(std::move(state)), now_(now) {}
  void loadAd(const AdRequest&) override { state_->requestedAt = now_; }

 private:
  std::shared_ptr<HouseAds::Ad> state_;
  // Refers to the service's own clock, so loadAd() stamps the time of the latest update(); the
  // service must outlive the ad.
  const double& now_;
};

// The interstitial and the rewarded ad. `Format` is the app-facing interface; `self` is the
// pointer in the shared state through which update() and closeOverlay() raise its events.
// `due` tells whether the service's pacing lets the ad show now.
template <class Format, Format* HouseAds::Ad::*self>
class HouseFullScreen : public Format {
 public:
  using Show = Callback<void(std::shared_ptr<HouseAds::Ad>)>;
  HouseFullScreen(std::shared_ptr<HouseAds::Ad> state, const double& now, Show show,
                  Callback<bool()> due)
      : state_(std::move(state)), now_(now), show_(std::move(show)), due_(std::move(due)) {
    (*state_).*self = this;
  }
  ~HouseFullScreen() override { (*state_).*self = nullptr; }
  void loadAd(const AdRequest&) override { state_->requestedAt = now_; }
  bool isLoaded() const override { return state_->loaded && !state_->destroyed && due_(); }
  void show() override {
    if (isLoaded()) show_(state_);
  }

 protected:
  std::shared_ptr<HouseAds::Ad> state_;

 private:
  const double& now_;
  Show show_;
  Callback<bool()> due_;
};

class HouseInterstitial : public HouseFullScreen<InterstitialAd, &HouseAds::Ad::interstitial> {
 public:
  using HouseFullScreen::HouseFullScreen;
  void destroy() override { state_->destroyed = true; }
};

// Only an interstitial can be destroyed: a rewarded ad is loaded exactly when its state is.
using HouseRewarded = HouseFullScreen<RewardedAd, &HouseAds::Ad::rewarded>;

}  // namespace

void HouseAds::initialize(Callback<void(const InitializationStatus&)> onComplete) {
  deliver([done = std::move(onComplete)] {
    if (done) done(InitializationStatus{});
  });
}

std::shared_ptr<BannerView> HouseAds::createBanner(const std::string&, AdSize size,
                                                   AdPosition position) {
  auto state = std::make_shared<Ad>(Ad::Kind::Banner, size, position);
  ads_.push_back(state);
  return std::make_shared<HouseBanner>(state, now_);
}

std::shared_ptr<InterstitialAd> HouseAds::createInterstitial(const std::string&) {
  auto state = std::make_shared<Ad>(Ad::Kind::Interstitial);
  ads_.push_back(state);
  return std::make_shared<HouseInterstitial>(
      state, now_,
      [this](std::shared_ptr<Ad> ad) { showOverlay(std::move(ad), Overlay::Interstitial); },
      [this] { return interstitialDue(); });
}

std::shared_ptr<RewardedAd> HouseAds::createRewarded(const std::string&) {
  auto state = std::make_shared<Ad>(Ad::Kind::Rewarded);
  ads_.push_back(state);
  // The player asks for a rewarded ad: it is never held back.
  return std::make_shared<HouseRewarded>(
      state, now_, [this](std::shared_ptr<Ad> ad) { showOverlay(std::move(ad), Overlay::Rewarded); },
      [] { return true; });
}

bool HouseAds::interstitialDue() const {
  const bool hintLongAgo = !hintBoughtAt_ || now_ >= *hintBoughtAt_ + settings_.hintQuietSeconds;
  return levelsSolved_ >= settings_.levelsBeforeInterstitials &&
         playTime_ >= lastFullScreen_ + settings_.interstitialInterval && hintLongAgo;
}

void HouseAds::showOverlay(std::shared_ptr<Ad> ad, Overlay overlay) {
  if (overlay_ != Overlay::None) return;
  // An ad is shown once: it loads again only when the app asks it to.
  ad->loaded = false;
  ad->requestedAt.reset();
  lastFullScreen_ = playTime_;
  if (overlay == Overlay::Rewarded) rewardEarned_ = false;
  onScreen_ = std::move(ad);
  overlay_ = overlay;
  shownAt_ = now_;
}

void HouseAds::update(double now) {
  if (playing_ && focused_ && overlay_ == Overlay::None) playTime_ += std::max(0.0, now - now_);
  now_ = now;
  // Ads the app let go of are forgotten.
  ads_.erase(std::remove_if(ads_.begin(), ads_.end(), [](const auto& ad) { return ad.expired(); }),
             ads_.end());
  for (const auto& weak : ads_) {
    auto ad = weak.lock();
    if (ad->loaded || ad->destroyed || !ad->requestedAt) continue;
    if (now_ < *ad->requestedAt + settings_.loadDelay) continue;
    ad->loaded = true;
    if (ad->kind == Ad::Kind::Rewarded) {
      deliver([ad] {
        if (ad->rewarded) ad->rewarded->onAdLoaded.raise(ad->rewarded, EventArgs{});
      });
    }
  }
  if (overlay_ == Overlay::Rewarded && !rewardEarned_ &&
      now_ >= shownAt_ + settings_.rewardSeconds) {
    rewardEarned_ = true;
    deliver([ad = onScreen_, reward = settings_.content.reward] {
      if (ad->rewarded) ad->rewarded->onUserEarnedReward.raise(ad->rewarded, reward);
    });
  }
  // Handlers may queue more (a closed ad requests the next one): take the queue first.
  auto events = std::move(queue_);
  queue_.clear();
  for (auto& event : events) event();
}

double HouseAds::rewardRemaining() const {
  if (overlay_ != Overlay::Rewarded || rewardEarned_) return 0;
  return std::max(0.0, shownAt_ + settings_.rewardSeconds - now_);
}

std::optional<std::pair<AdSize, AdPosition>> HouseAds::banner() const {
  for (auto it = ads_.rbegin(); it != ads_.rend(); ++it) {
    auto ad = it->lock();
    // The app may have released an ad since the last update(), so the lock can fail here.
    if (ad && ad->kind == Ad::Kind::Banner && ad->loaded) {
      return std::make_pair(ad->size, ad->position);
    }
  }
  return std::nullopt;
}

void HouseAds::closeOverlay() {
  if (overlay_ == Overlay::None) return;
  deliver([ad = onScreen_] {
    if (ad->interstitial) ad->interstitial->onAdClosed.raise(ad->interstitial, EventArgs{});
    if (ad->rewarded) ad->rewarded->onAdClosed.raise(ad->rewarded, EventArgs{});
  });
  // The overlay goes at once while the event waits, so another ad can be shown before the closed
  // event arrives.
  overlay_ = Overlay::None;
  onScreen_.reset();
}

std::optional<double> HouseAds::nextWake() const {
  if (!queue_.empty()) return now_;
  std::optional<double> wake;
  auto consider = [&wake](double t) { wake = wake ? std::min(*wake, t) : t; };
  for (const auto& weak : ads_) {
    auto ad = weak.lock();
    if (!ad || ad->loaded || ad->destroyed || !ad->requestedAt) continue;
    consider(*ad->requestedAt + settings_.loadDelay);
  }
  if (overlay_ == Overlay::Rewarded && !rewardEarned_) consider(shownAt_ + settings_.rewardSeconds);
  return wake;
}

}  // namespace platform
