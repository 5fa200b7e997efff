// What the page tells the player about the game's storage, in the app's words: that this
// browser keeps no progress, that a save failed, and, through the page's tab claim
// (page/tabs.js), that the game plays in another tab, with a control that brings it here.
// The page draws the notices over the game (page/notice.js).
#pragma once

#include <string>
#include <utility>

#include "platform/storage_notices.h"

namespace platform::web {

class PageNotices {
 public:
  explicit PageNotices(StorageNotices texts) : texts_(std::move(texts)) {}

  // Once, when the files come to live in memory only.
  void storageUnavailable();
  // Each write's outcome: the first failure is told, and the notice goes when a write
  // succeeds again.
  void written(bool stored);

  // Asks the page for the game: it calls soz_start once this tab may play (at once, or when
  // the player takes the game over from another tab) and soz_stop when another tab takes
  // it. `lock` names the game among the site's tabs.
  void claimTab(const std::string& lock) const;
  // A write found that another tab claimed the files.
  void superseded() const;

 private:
  StorageNotices texts_;
  bool failing_ = false;
};

}  // namespace platform::web
