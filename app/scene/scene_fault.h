// A scene whose tables do not fit together: a dialog without a way out, a name that matches
// no widget. A programming error, found by the tests, which build every scene.
#pragma once

#include <string_view>

namespace scenes {

// Throws std::logic_error saying "what: name". A build without exceptions (the browser's,
// compiled for size) stops the program instead.
[[noreturn]] void sceneFault(const char* what, std::string_view name);

}  // namespace scenes
