// A scene built wrong.
#include "app/scene/scene_fault.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace scenes {

// Ends the build of a faulty scene by exception, or by abort with both arguments dropped, never
// returning to its caller.
void sceneFault(const char* what, std::string_view name) {
#if defined(__cpp_exceptions)
  throw std::logic_error(std::string(what) + ": " + std::string(name));
#else
  (void)what;
  (void)name;
  std::abort();
#endif
}

}  // namespace scenes
