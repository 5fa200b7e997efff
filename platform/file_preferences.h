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
  // Reads the file once; `log` receives a line when it cannot be read, when a damaged file is
  // set aside and when a write fails. A file that is there but cannot be read is left as it
  // is and never written over in this run: the values start empty and live in memory only.
  // A file that is not what the game writes (lines it skips, too large, not a file) is set
  // aside as a copy, and its good lines are kept.
  FilePreferences(Files& files, System& log, std::string fileName = "preferences");

  bool hasKey(const std::string& key) const override;
  int getInt(const std::string& key, int fallback) const override;
  void setInts(const std::vector<std::pair<std::string, int>>& values) override;

 private:
  // Sets the file aside and writes the values kept from it in its place.
  void keepCopy();
  void store();

  Files& files_;
  System& log_;
  std::string path_;
  std::map<std::string, int> values_;
  bool unsaved_ = false;   // the values in memory are not all in the file
  bool writable_ = true;   // false: the file on disk is kept as it is for this run
};

}  // namespace platform
