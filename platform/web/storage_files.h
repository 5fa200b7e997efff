// The persistent data directory in the browser. The files live in the page's memory, where
// every read finds them, and each write goes on to the browser's storage (storage_files.js):
// IndexedDB, or localStorage where IndexedDB is refused, each file replaced whole, so a
// reader sees the old bytes or the new. A write returns at once; its outcome comes later,
// when the browser has committed it or refused it, and goes to the page's notices.
//
// Where the browser keeps no site data, or the storage is full before anything was saved,
// the files stay in memory for as long as the page is open.
//
// Several tabs share the storage. The tab that plays claims the files: reading them and
// counting one up happen in one transaction, and every write checks in its own that the
// count is still this tab's, so a tab that another has replaced writes nothing.
//
// What it cannot do: it has no real directory, and the files are read only when the game
// claims them, before it starts.
#pragma once

#include <string>

#include "platform/callback.h"
#include "platform/services.h"

namespace platform::web {

class StorageFiles : public Files {
 public:
  // What becomes of the files, for the page to tell the player.
  struct Events {
    Callback<void(bool)> written;  // a write was committed (true) or refused
    Callback<void()> memoryOnly;   // from now on the files live in memory only
    Callback<void()> superseded;   // another tab claimed the files: nothing was written
  };

  // `name` keeps the game's files apart from what else the site stores, and from the game's
  // in other folders of the site (scope_name.h); storage_files.js makes every name from it.
  // Starts opening the browser's storage.
  StorageFiles(const std::string& name, Events events);
  ~StorageFiles() override;
  StorageFiles(const StorageFiles&) = delete;
  StorageFiles& operator=(const StorageFiles&) = delete;

  // Reads the files afresh and makes this tab the one that writes them, then calls `claimed`
  // from a later task of the page. A claim made before it was done is forgotten.
  void claim(Callback<void()> claimed);
  // Forgets the claim in progress: its `claimed` is not called.
  void abandonClaim() { claimed_ = nullptr; }

  bool exists(const std::string& path) const override;
  FileRead read(const std::string& path, std::size_t limit) const override;
  // True once the bytes are the file's in memory; the outcome of storing them follows.
  bool write(const std::string& path, const std::vector<std::uint8_t>& bytes) override;
  bool move(const std::string& from, const std::string& to) override;

  // The directory the paths name: only the start of every file's key.
  std::string persistentDataPath() const override { return "/persistent"; }
  char separator() const override { return '/'; }

  // ---- From the page (storage_files.js) -------------------------------------------------------
  void claimDone(int request);
  // One of sozStoreOutcome's codes.
  void outcome(int code);

 private:
  // True when the write may go on; tells the page when another tab owns the files.
  bool owned(int accepted);

  Events events_;
  Callback<void()> claimed_;
  int claims_ = 0;  // the claims asked for; the last one is the one that counts
};

}  // namespace platform::web
