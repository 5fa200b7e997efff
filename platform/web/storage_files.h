// The persistent data directory in the browser: each file is one localStorage item holding
// its bytes in base64. localStorage writes are synchronous, so a save is stored before the
// call returns, and each item is replaced whole, so a reader sees the old bytes or the new.
//
// What it cannot do: it has no real directory; the quota (a few megabytes per site) bounds
// the files, and a write over the quota fails with the old item intact.
#pragma once

#include <string>
#include <utility>

#include "platform/services.h"

namespace platform::web {

class StorageFiles : public Files {
 public:
  // Every item's key starts with `name` and a colon, so the files of one app keep apart
  // from what else the site stores.
  explicit StorageFiles(std::string name) : name_(std::move(name)) {}

  bool exists(const std::string& path) const override;
  std::optional<std::vector<std::uint8_t>> read(const std::string& path,
                                                std::size_t limit) const override;
  bool write(const std::string& path, const std::vector<std::uint8_t>& bytes) override;
  bool move(const std::string& from, const std::string& to) override;

  // The directory the paths name: only the start of every item's key.
  std::string persistentDataPath() const override { return "/persistent"; }
  char separator() const override { return '/'; }

 private:
  // The localStorage item that holds the file at `path`.
  std::string key(const std::string& path) const { return name_ + ":" + path; }

  std::string name_;
};

}  // namespace platform::web
