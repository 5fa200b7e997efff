// Real files in one data directory, with atomic replacement. Used by every desktop-like
// backend (headless tests write into a temporary directory).
//
// The directory belongs to one game at a time: lock() takes an advisory lock on its lock
// file, and a game that finds it held by another writes nothing. Each write goes through a
// temporary file of its own, created afresh (never through a name planted beforehand), and
// a directory removed while the game runs is made again before the next write.
#pragma once

#include <random>
#include <set>
#include <string>

#include "platform/callback.h"
#include "platform/services.h"

namespace platform {

class DiskFiles : public Files {
 public:
  // What becomes of the files, for the backend to tell the player.
  struct Events {
    Callback<void(bool)> written;  // a write succeeded (true) or failed
    Callback<void()> unreadable;   // a file is there but could not be read
    Callback<void()> copyKept;     // a file the game cannot use was set aside
  };

  enum class Lock {
    Held,         // this game has the directory
    InUse,        // another game has it: this one writes nothing
    Unavailable,  // no lock file can be made (a read-only directory): plays on unlocked
  };

  // `directory` is created (with its parents) when missing.
  explicit DiskFiles(std::string directory);
  ~DiskFiles() override;
  DiskFiles(const DiskFiles&) = delete;
  DiskFiles& operator=(const DiskFiles&) = delete;

  // Takes the directory for this game. Once held, the temporary files that an interrupted
  // write left behind are removed.
  Lock lock();
  // The lock file's name in the directory.
  static constexpr const char* kLockFile = ".lock";
  // Another game has the directory: nothing is written.
  bool inUseElsewhere() const { return lockedOut_; }

  void setEvents(Events events) { events_ = std::move(events); }
  // For tests: asked with the path before each write or move changes anything on disk. False
  // makes it fail as a full disk would; a test can also end the process there, between two
  // writes of one step.
  void setFaultHook(Callback<bool(const std::string& path)> hook) { faultHook_ = std::move(hook); }

  std::string persistentDataPath() const override { return directory_; }
  char separator() const override { return '/'; }
  bool exists(const std::string& path) const override;
  FileRead read(const std::string& path, std::size_t limit) const override;
  bool write(const std::string& path, const std::vector<std::uint8_t>& bytes) override;
  bool move(const std::string& from, const std::string& to) override;

 private:
  // Makes the directory again when it was removed, and takes its lock again if this game
  // held it.
  void recreateDirectory();
  bool takeLock();
  // Writes `bytes` to a new temporary file beside `path`, flushes it and renames it over
  // `path`.
  bool replace(const std::string& path, const std::vector<std::uint8_t>& bytes);
  void removeLeftovers() const;

  std::string directory_;
  Events events_;
  Callback<bool(const std::string&)> faultHook_;
  int lockFd_ = -1;
  bool locked_ = false;
  bool lockedOut_ = false;
  // Files that could not be read: not replaced until a read of them succeeds.
  mutable std::set<std::string> unreadable_;
  std::mt19937_64 names_;  // the temporary files' names
};

}  // namespace platform
