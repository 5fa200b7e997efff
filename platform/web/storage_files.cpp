// Files as base64 items in localStorage, reached through emscripten::val.
#include "platform/web/storage_files.h"

#include <emscripten/emscripten.h>
#include <emscripten/val.h>

#include "platform/web/base64.h"

namespace platform::web {
namespace {

using emscripten::val;

// setItem throws when the quota is exhausted or storage is switched off; val cannot catch a
// JS exception, so the write goes through a small guarded function.
// clang-format off
EM_JS(int, soz_storage_set, (const char* key, const char* value), {
  try {
    localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
    return 1;
  } catch (e) {
    return 0;
  }
});
// clang-format on

val storage() { return val::global("localStorage"); }

std::optional<std::string> item(const std::string& key) {
  val value = storage().call<val>("getItem", key);
  if (value.isNull() || value.isUndefined()) return std::nullopt;
  return value.as<std::string>();
}

}  // namespace

bool StorageFiles::exists(const std::string& path) const { return item(key(path)).has_value(); }

std::optional<std::vector<std::uint8_t>> StorageFiles::read(const std::string& path,
                                                            std::size_t limit) const {
  auto text = item(key(path));
  if (!text || text->size() / 4 * 3 > limit + 2) return std::nullopt;
  auto bytes = fromBase64(*text);
  if (!bytes || bytes->size() > limit) return std::nullopt;
  return bytes;
}

bool StorageFiles::write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  return soz_storage_set(key(path).c_str(), toBase64(bytes).c_str()) != 0;
}

bool StorageFiles::move(const std::string& from, const std::string& to) {
  auto text = item(key(from));
  if (!text || soz_storage_set(key(to).c_str(), text->c_str()) == 0) return false;
  storage().call<void>("removeItem", key(from));
  return true;
}

}  // namespace platform::web
