// Integer preferences kept in one small text file ("key=value" lines) in the data directory,
// rewritten atomically on every change.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/services.h"

namespace platform {

// The pairs of a preference file. Lines that are not `key=value` with a key of letters,
// digits and underscores and a value that fits a 32-bit integer are skipped.
std::map<std::string, int> parsePreferences(std::string_view text);
std::string formatPreferences(const std::map<std::string, int>& values);

class FilePreferences : public Preferences {
 public:
  // Reads the file once; `log` receives a line when a write fails.
  FilePreferences(Files& files, System& log, std::string fileName = "preferences");

  bool hasKey(const std::string& key) const override;
  int getInt(const std::string& key, int fallback) const override;
  void setInt(const std::string& key, int value) override;

 private:
  Files& files_;
  System& log_;
  std::string path_;
  std::map<std::string, int> values_;
};

}  // namespace platform
