// Real files in one data directory, with atomic replacement. Used by every desktop-like
// backend (headless tests write into a temporary directory).
#pragma once

#include <string>

#include "platform/services.h"

namespace platform {

class DiskFiles : public Files {
 public:
  // `directory` is created (with its parents) when missing.
  explicit DiskFiles(std::string directory);

  std::string persistentDataPath() const override { return directory_; }
  char separator() const override { return '/'; }
  bool exists(const std::string& path) const override;
  std::optional<std::vector<std::uint8_t>> read(const std::string& path,
                                                std::size_t limit) const override;
  bool write(const std::string& path, const std::vector<std::uint8_t>& bytes) override;
  bool move(const std::string& from, const std::string& to) override;

 private:
  std::string directory_;
};

}  // namespace platform
