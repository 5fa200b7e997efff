// What a backend tells the player about where the progress is kept, in the app's own words,
// and which of those notices are on screen. The browser's page shows them over the game; the
// desktop draws them itself (platform/draw/notice_overlay.h).
#pragma once

#include <algorithm>
#include <string>
#include <vector>

namespace platform {

struct StorageNotices {
  std::string unavailable;    // the browser keeps no site data: the progress lasts as the page does
  std::string saveFailed;     // a save could not be written
  std::string openElsewhere;  // the game plays in another tab
  std::string playHere;       // the control that brings the game to this tab
  std::string close;          // names the control that closes a notice
  std::string folderInUse;    // another window plays with the same data folder
  std::string unreadable;     // the progress could not be read, and this game is not saved
  std::string copyKept;       // a file that could not be used was kept as a copy
};

enum class StorageNotice { SaveFailed, FolderInUse, Unreadable, CopyKept };

// The text of a notice.
inline const std::string& noticeText(const StorageNotices& texts, StorageNotice notice) {
  switch (notice) {
    case StorageNotice::SaveFailed: return texts.saveFailed;
    case StorageNotice::FolderInUse: return texts.folderInUse;
    case StorageNotice::Unreadable: return texts.unreadable;
    case StorageNotice::CopyKept: break;
  }
  return texts.copyKept;
}

// The notices on screen, oldest first, each at most once.
class NoticeBoard {
 public:
  void show(StorageNotice notice) {
    if (!shows(notice)) shown_.push_back(notice);
  }
  void hide(StorageNotice notice) {
    shown_.erase(std::remove(shown_.begin(), shown_.end(), notice), shown_.end());
  }
  bool shows(StorageNotice notice) const {
    return std::find(shown_.begin(), shown_.end(), notice) != shown_.end();
  }
  // Each write's outcome: the first failure is told, and the notice goes when a write
  // succeeds again.
  void written(bool stored) {
    if (!stored && !failing_) show(StorageNotice::SaveFailed);
    if (stored && failing_) hide(StorageNotice::SaveFailed);
    failing_ = !stored;
  }
  const std::vector<StorageNotice>& shown() const { return shown_; }

 private:
  std::vector<StorageNotice> shown_;
  bool failing_ = false;
};

}  // namespace platform
