// Files as base64 items in localStorage, or in memory where the browser keeps no site data.
#include "platform/web/storage_files.h"

#include <emscripten/emscripten.h>

#include <charconv>
#include <limits>

#include "platform/web/base64.h"
#include "platform/web/scope_name.h"

namespace platform::web {
namespace {

// Every use of localStorage can throw: reading the property where site data is blocked,
// setItem when the quota is exhausted. Each call catches: a read that throws finds nothing,
// a write that throws fails.
// clang-format off
EM_JS(int, soz_storage_usable, (), {
  try {
    window.localStorage.getItem("");
    return 1;
  } catch (e) {
    return 0;
  }
});

// The item's length in UTF-8 bytes, or -1 when there is none.
EM_JS(int, soz_storage_length, (const char* key), {
  try {
    const text = localStorage.getItem(UTF8ToString(key));
    return text === null ? -1 : lengthBytesUTF8(text);
  } catch (e) {
    return -1;
  }
});

// Copies the item, and a terminating zero, into the `size` bytes at `out`.
EM_JS(void, soz_storage_copy, (const char* key, char* out, int size), {
  try {
    stringToUTF8(localStorage.getItem(UTF8ToString(key)) || "", out, size);
  } catch (e) {
    stringToUTF8("", out, size);
  }
});

EM_JS(int, soz_storage_set, (const char* key, const char* text), {
  try {
    localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
    return 1;
  } catch (e) {
    return 0;
  }
});

EM_JS(void, soz_storage_remove, (const char* key), {
  try {
    localStorage.removeItem(UTF8ToString(key));
  } catch (e) {
  }
});
// clang-format on

}  // namespace

StorageFiles::StorageFiles(std::string name, Events events)
    : name_(std::move(name)), events_(std::move(events)) {
  persistent_ = soz_storage_usable() != 0;
}

void StorageFiles::claim() {
  if (!persistent_) return;
  const long long stored = storedClaim();
  // A claim that cannot be stored leaves the count as it is, and this tab owns the files as
  // long as no other tab counts it up.
  const long long next = stored < std::numeric_limits<long long>::max() ? stored + 1 : 1;
  claim_ = setItem(claimKey(), std::to_string(next)) ? next : stored;
}

bool StorageFiles::exists(const std::string& path) const { return fileItem(path).has_value(); }

FileRead StorageFiles::read(const std::string& path, std::size_t limit) const {
  auto text = fileItem(path);
  if (!text) return {FileRead::Status::Absent, {}};
  if (text->size() / 4 * 3 > limit + 2) return {FileRead::Status::TooLarge, {}};
  auto bytes = fromBase64(*text);
  // An item that is not base64 is no file the game wrote.
  if (!bytes) return {FileRead::Status::NotAFile, {}};
  if (bytes->size() > limit) return {FileRead::Status::TooLarge, {}};
  return {FileRead::Status::Read, std::move(*bytes)};
}

bool StorageFiles::write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  return owned() && store(key(path), toBase64(bytes));
}

bool StorageFiles::move(const std::string& from, const std::string& to) {
  if (!owned() || item(key(to))) return false;
  auto text = fileItem(from);
  if (!text || !store(key(to), *text)) return false;
  // A file set aside from where builds before kept it goes from there too.
  removeItem(key(from));
  removeItem(legacyKey(from));
  return true;
}

std::string StorageFiles::legacyKey(const std::string& path) const {
  return legacyName(name_) + ":" + path;
}

std::optional<std::string> StorageFiles::fileItem(const std::string& path) const {
  auto text = item(key(path));
  if (!text) text = item(legacyKey(path));
  return text;
}

std::optional<std::string> StorageFiles::item(const std::string& key) const {
  if (!persistent_) {
    auto it = memory_.find(key);
    if (it == memory_.end()) return std::nullopt;
    return it->second;
  }
  // Both calls run in one task of the page, in which no other tab's write lands.
  const int length = soz_storage_length(key.c_str());
  if (length < 0) return std::nullopt;
  std::string text(static_cast<std::size_t>(length), '\0');
  soz_storage_copy(key.c_str(), text.data(), length + 1);
  return text;
}

bool StorageFiles::setItem(const std::string& key, const std::string& text) {
  if (!persistent_) {
    memory_[key] = text;
    return true;
  }
  return soz_storage_set(key.c_str(), text.c_str()) != 0;
}

void StorageFiles::removeItem(const std::string& key) {
  if (!persistent_) {
    memory_.erase(key);
    return;
  }
  soz_storage_remove(key.c_str());
}

long long StorageFiles::storedClaim() const {
  const std::string text = item(claimKey()).value_or("0");
  long long count = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  return error == std::errc{} && end == text.data() + text.size() ? count : 0;
}

bool StorageFiles::owned() {
  if (!persistent_ || storedClaim() == claim_) return true;
  if (events_.superseded) events_.superseded();
  return false;
}

bool StorageFiles::store(const std::string& key, const std::string& text) {
  const bool stored = setItem(key, text);
  if (persistent_ && events_.written) events_.written(stored);
  return stored;
}

}  // namespace platform::web
