// The preference file: parsing, formatting and write-through storage.
#include "platform/file_preferences.h"

#include <cctype>
#include <charconv>

namespace platform {
namespace {

// Loading reads the file once and keeps the lines that parse. If formatting them again does not
// give back the same text, the old file is set aside before anything is written in its place. From
// then on lookups are answered from the map, and setInts() updates the map before store() rewrites
// the whole file. writable_ turns false when the file on disk must stay untouched, and unsaved_
// makes a later setInts() try the write again.
constexpr std::size_t kMaxPreferenceFile = 64 * 1024;

bool validKey(std::string_view key) {
  if (key.empty() || key.size() > 64) return false;
  for (char c : key) {
    // isalnum() is undefined for negative values, which a plain char can hold for non-ASCII bytes,
    // hence the cast.
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  }
  return true;
}

}  // namespace

std::map<std::string, int> parsePreferences(std::string_view text) {
  std::map<std::string, int> values;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string_view key = line.substr(0, eq);
    const std::string_view digits = line.substr(eq + 1);
    int value = 0;
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The number must fill the rest of the line: "a=12x" stops early at x, "a=" has no digits and
    // "a=3000000000" overflows int, so all three are skipped.
    if (!validKey(key) || ec != std::errc{} || ptr != digits.data() + digits.size()) continue;
    // Of duplicate keys, the last valid line wins.
    values[std::string(key)] = value;
  }
  return values;
}

std::string formatPreferences(const std::map<std::string, int>& values) {
  std::string text;
  // A key the line format cannot hold stays in memory only; written, it would forge others.
  for (const auto& [key, value] : values) {
    if (validKey(key)) text += key + "=" + std::to_string(value) + "\n";
  }
  return text;
}

FilePreferences::FilePreferences(Files& files, System& log, std::string fileName)
    : files_(files), log_(log), path_(files.persistentDataPath() + files.separator() + fileName) {
  using Status = FileRead::Status;
  const FileRead file = files_.read(path_, kMaxPreferenceFile);
  std::string_view text(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size());
  switch (file.status) {
    case Status::Absent: return;
    case Status::Unreadable:
      log_.log("Could not read preferences from " + path_);
      writable_ = false;
      return;
    // With no newline at all, rfind() gives npos, and adding 1 wraps to 0, so nothing is kept.
    case Status::TooLarge:
      // The lines that fit in full.
      text = text.substr(0, text.rfind('\n') + 1);
      break;
    case Status::Read:
    case Status::NotAFile: break;
  }
  values_ = parsePreferences(text);
  // The map sorts its keys, so even valid lines can differ here: "b=1", "a=2" formats as "a=2",
  // "b=1" and causes a copy.
  if (file.status != Status::Read || formatPreferences(values_) != text) keepCopy();
}

void FilePreferences::keepCopy() {
  if (const auto copy = files_.setAside(path_)) {
    log_.log("Kept the preferences that could not be used as " + *copy);
    store();
  } else {
    log_.log("Could not set " + path_ + " aside");
    writable_ = false;
  }
}

bool FilePreferences::hasKey(const std::string& key) const { return values_.count(key) != 0; }

int FilePreferences::getInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

void FilePreferences::setInts(const std::vector<std::pair<std::string, int>>& values) {
  bool changed = false;
  for (const auto& [key, value] : values) {
    const auto [it, added] = values_.emplace(key, value);
    if (!added && it->second == value) continue;
    it->second = value;
    changed = true;
  }
  // An earlier failed write is retried here even when this call changes no value.
  if (changed || unsaved_) store();
}

void FilePreferences::store() {
  if (!writable_) {
    unsaved_ = true;
    return;
  }
  const std::string text = formatPreferences(values_);
  unsaved_ = !files_.write(path_, std::vector<std::uint8_t>(text.begin(), text.end()));
  if (unsaved_) log_.log("Could not write preferences to " + path_);
}

}  // namespace platform
