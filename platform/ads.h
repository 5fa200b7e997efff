// The advertising service: banner, interstitial and rewarded formats. Events are delivered
// on the main loop. A handler subscribes together with a lifetime token, so an event from an
// ad that outlives its scene reaches no dead controller.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/callback.h"

namespace platform {

struct EventArgs {};
struct Reward {
  std::string type;
  double amount = 0;
};
struct AdRequest {};  // the app sets nothing on a request
struct InitializationStatus {};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
struct AdSize {
  int width;
  int height;
  static constexpr AdSize banner() { return {320, 50}; }
  bool operator==(const AdSize&) const = default;
};

template <class Args>
class AdEvent {
 public:
  using Handler = Callback<void(const void* sender, const Args& args)>;
  void subscribe(std::weak_ptr<void> owner, Handler handler) {
    handlers_.push_back({std::move(owner), std::move(handler)});
  }
  void raise(const void* sender, const Args& args) {
    // Copy first: a handler may subscribe new handlers to other events while this runs.
    auto handlers = handlers_;
    for (auto& [owner, handler] : handlers) {
      if (!owner.expired()) handler(sender, args);
    }
  }
  std::size_t size() const { return handlers_.size(); }

 private:
  std::vector<std::pair<std::weak_ptr<void>, Handler>> handlers_;
};

class BannerView {
 public:
  virtual ~BannerView() = default;
  virtual void loadAd(const AdRequest& request) = 0;
};

class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;
  virtual void loadAd(const AdRequest& request) = 0;
  virtual bool isLoaded() const = 0;
  virtual void show() = 0;
  virtual void destroy() = 0;
  AdEvent<EventArgs> onAdClosed;
};

class RewardedAd {
 public:
  virtual ~RewardedAd() = default;
  virtual void loadAd(const AdRequest& request) = 0;
  virtual bool isLoaded() const = 0;
  virtual void show() = 0;
  AdEvent<Reward> onUserEarnedReward;
  AdEvent<EventArgs> onAdClosed;
  // The requested ad has loaded: isLoaded() is true from now until it is shown.
  AdEvent<EventArgs> onAdLoaded;
};

class Ads {
 public:
  virtual ~Ads() = default;
  virtual void initialize(Callback<void(const InitializationStatus&)> onComplete) = 0;
  virtual std::shared_ptr<BannerView> createBanner(const std::string& adUnitId, AdSize size,
                                                   AdPosition position) = 0;
  virtual std::shared_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId) = 0;
  virtual std::shared_ptr<RewardedAd> createRewarded(const std::string& adUnitId) = 0;

  // What the app tells the service of the player's play, for a service that paces its
  // full-screen ads itself (a network with a frequency cap of its own may ignore it): the
  // levels solved in all, whether the play screen is shown, and a hint bought now.
  virtual void reportLevelsSolved(int /*total*/) {}
  virtual void reportPlaying(bool /*onPlayScreen*/) {}
  virtual void reportHintBought() {}
};

}  // namespace platform
