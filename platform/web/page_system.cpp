// Console logging, URL opening and the screen reader's announcements on the page.
#include "platform/web/page_system.h"

#include <emscripten/emscripten.h>

namespace platform::web {
namespace {

// clang-format off
// noopener: the opened page gets no handle back to the game's window.
EM_JS(void, soz_open_url, (const char* url), {
  window.open(UTF8ToString(url), "_blank", "noopener");
});

EM_JS(void, soz_log, (const char* line), {
  console.log(UTF8ToString(line));
});

// The page's accessible layer (page/a11y.js) owns the live region; before it is there, the
// announcement is dropped.
EM_JS(void, soz_announce, (const char* text), {
  if (window.soz.a11y) window.soz.a11y.announce(UTF8ToString(text));
});
// clang-format on

}  // namespace

void PageSystem::openUrl(const std::string& url) { soz_open_url(url.c_str()); }

void PageSystem::log(const std::string& line) { soz_log(line.c_str()); }

void PageSystem::announce(const std::string& utf8) { soz_announce(utf8.c_str()); }

}  // namespace platform::web
