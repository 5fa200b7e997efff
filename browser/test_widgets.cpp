// The widgets on screen for the browser tests, in their build of the page only: the page's
// window.sozWidgets() (test_widgets.js) reads them through this.
#include <emscripten/emscripten.h>

#include <string>

#include "platform/web/browser.h"

extern "C" {

// Valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* soz_describe() {
  static std::string json;
  const platform::web::Browser* game = platform::web::Browser::current();
  json = game != nullptr ? game->describe() : std::string("{}");
  return json.c_str();
}

}  // extern "C"
