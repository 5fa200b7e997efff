// A scene built wrong.
#include "app/scene/scene_fault.h"

#include <cstdlib>
#include <stdexcept>

namespace scenes {

void sceneFault(const std::string& what) {
#if defined(__cpp_exceptions)
  throw std::logic_error(what);
#else
  (void)what;
  std::abort();
#endif
}

}  // namespace scenes
