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

}  // namespace platform::web
