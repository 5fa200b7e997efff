// The persistent data directory in the browser: each file is one localStorage item holding
// its bytes in base64. localStorage writes are synchronous, so a save is stored before the
// call returns, and each item is replaced whole, so a reader sees the old bytes or the new.
//
// Where the browser keeps no site data (blocked cookies make every use of localStorage
// throw), the files live in memory for as long as the page is open.
//
// Several tabs share one localStorage. The tab that plays claims the files: it counts one
// up in an item of its own beside them, and every later write first checks that the count
// is still its own, so a tab that another has replaced writes nothing.
//
// What it cannot do: it has no real directory; the quota (a few megabytes per site) bounds
// the files, and a write over the quota fails with the old item intact.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>

#include "platform/services.h"

namespace platform::web {

class StorageFiles : public Files {
 public:
  // What becomes of writes, for the page to tell the player.
  struct Events {
    std::function<void(bool)> written;  // a write to localStorage succeeded (true) or failed
    std::function<void()> superseded;   // another tab claimed the files: nothing was written
  };

  // Every item's key starts with `name` and a colon, so the files of one app keep apart
  // from what else the site stores.
  StorageFiles(std::string name, Events events);

  // False when the files are kept in memory only.
  bool persistent() const { return persistent_; }
  // Makes this tab the one that writes the files, until another tab claims them.
  void claim();
  // The item that counts the claims.
  std::string claimKey() const { return name_ + "#claim"; }

  bool exists(const std::string& path) const override;
  FileRead read(const std::string& path, std::size_t limit) const override;
  bool write(const std::string& path, const std::vector<std::uint8_t>& bytes) override;
  bool move(const std::string& from, const std::string& to) override;

  // The directory the paths name: only the start of every item's key.
  std::string persistentDataPath() const override { return "/persistent"; }
  char separator() const override { return '/'; }

 private:
  // The localStorage item that holds the file at `path`.
  std::string key(const std::string& path) const { return name_ + ":" + path; }
  // Where builds before names carried the page's folder kept it (scope_name.h).
  std::string legacyKey(const std::string& path) const;

  // The file's item, or, while this folder has none, the one that builds before names carried
  // the folder kept (scope_name.h).
  std::optional<std::string> fileItem(const std::string& path) const;
  std::optional<std::string> item(const std::string& key) const;
  bool setItem(const std::string& key, const std::string& text);
  void removeItem(const std::string& key);
  long long storedClaim() const;
  // Whether this tab still owns the files; tells the page when it does not.
  bool owned();
  // Stores one item as a write of the files, and tells the page how it went.
  bool store(const std::string& key, const std::string& text);

  std::string name_;
  Events events_;
  bool persistent_;
  long long claim_ = 0;                        // this tab's claim; 0 before it claimed
  std::map<std::string, std::string> memory_;  // the items, when not persistent
};

}  // namespace platform::web
