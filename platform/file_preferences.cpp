// The preference file: parsing, formatting and write-through storage.
#include "platform/file_preferences.h"

#include <cctype>
#include <charconv>

namespace platform {
namespace {

// Keeps integer preferences in a map that is filled from the file once, at construction, and
// answers later reads. A change goes to the map first, then the whole map is formatted and written
// out, so a failed write costs a log line while the new value stays readable in memory. Parsing
// and formatting share one key check.
constexpr std::size_t kMaxPreferenceFile = 64 * 1024;

bool validKey(std::string_view key) {
  if (key.empty() || key.size() > 64) return false;
  for (char c : key) {
    // isalnum is undefined for negative values other than EOF, and a byte above 127 in a plain
    // char can be negative, hence the cast.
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
    // Without a final newline, end is npos, and npos + 1 would wrap to 0, leaving text unchanged
    // and the loop endless.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string_view key = line.substr(0, eq);
    const std::string_view digits = line.substr(eq + 1);
    int value = 0;
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // from_chars stops at the first character it can't use, so the ptr check rejects 12x, which
    // would otherwise load as 12.
    if (!validKey(key) || ec != std::errc{} || ptr != digits.data() + digits.size()) continue;
    // A repeated key keeps its last value.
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
  if (auto bytes = files_.read(path_, kMaxPreferenceFile)) {
    values_ = parsePreferences(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  }
}

bool FilePreferences::hasKey(const std::string& key) const { return values_.count(key) != 0; }

int FilePreferences::getInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

void FilePreferences::setInt(const std::string& key, int value) {
  values_[key] = value;
  const std::string text = formatPreferences(values_);
  if (!files_.write(path_, std::vector<std::uint8_t>(text.begin(), text.end()))) {
    log_.log("Could not write preferences to " + path_);
  }
}

}  // namespace platform
