#include "platform/web/scope_name.h"

#include <emscripten/emscripten.h>

namespace platform::web {
namespace {

// The path of the page's folder: its address's path up to the last slash, in UTF-8 bytes and
// copied with a terminating zero into the `size` bytes at `out`.
// clang-format off
EM_JS(int, soz_page_folder_length, (), {
  return lengthBytesUTF8(location.pathname.slice(0, location.pathname.lastIndexOf("/") + 1));
});

EM_JS(void, soz_page_folder_copy, (char* out, int size), {
  stringToUTF8(location.pathname.slice(0, location.pathname.lastIndexOf("/") + 1), out, size);
});
// clang-format on

}  // namespace

std::string scopedName(const std::string& app) {
  std::string folder(static_cast<std::size_t>(soz_page_folder_length()), '\0');
  soz_page_folder_copy(folder.data(), static_cast<int>(folder.size()) + 1);
  return app + "@" + (folder.empty() ? "/" : folder);
}

std::string legacyName(const std::string& scoped) { return scoped.substr(0, scoped.find('@')); }

}  // namespace platform::web
