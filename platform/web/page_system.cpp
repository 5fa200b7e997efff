// Console logging and URL opening through emscripten::val.
#include "platform/web/page_system.h"

#include <emscripten/val.h>

namespace platform::web {

using emscripten::val;

void PageSystem::openUrl(const std::string& url) {
  // noopener: the opened page gets no handle back to the game's window.
  val::global("window").call<val>("open", url, std::string("_blank"), std::string("noopener"));
}

void PageSystem::log(const std::string& line) { val::global("console").call<void>("log", line); }

// The page's accessible layer (page/a11y.js) owns the live region; before it is there, the
// announcement is dropped.
void PageSystem::announce(const std::string& utf8) {
  val layer = val::global("window")["sozA11y"];
  if (!layer.isUndefined()) layer.call<void>("announce", utf8);
}

}  // namespace platform::web
