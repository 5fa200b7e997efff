// The game's name and texts as the backends show them.
#include "app/scene/app_settings.h"

#include "app/scene/ui_strings.h"

namespace scenes {

AppSettings appSettings() {
  return {
      .windowTitle = ui::kWindowTitle,
      .dataOrganization = "soz",
      .dataApplication = "soz",
      .ads = {.mark = ui::kAdMark,
              .banner = ui::kAdBanner,
              .promoTitle = ui::kAdPromoTitle,
              .promoBody = ui::kAdPromoBody,
              .rewardWait = ui::kAdRewardWait,
              .rewardDone = ui::kAdRewardDone,
              .close = ui::kClose,
              // The app reads no reward: watching the ad is what unlocks reveal mode.
              .reward = {"reveal", 1}},
      .storage = {.unavailable = ui::kStorageUnavailable,
                  .saveFailed = ui::kSaveFailed,
                  .openElsewhere = ui::kOpenElsewhere,
                  .playHere = ui::kPlayHere,
                  .close = ui::kClose,
                  .folderInUse = ui::kFolderInUse,
                  .unreadable = ui::kProgressUnreadable,
                  .copyKept = ui::kCopyKept},
  };
}

}  // namespace scenes
