// The XDG base folders.
#include "platform/user_folders.h"

#include <cstdlib>

namespace platform {

std::filesystem::path xdgBaseFolder(const char* variable, const char* home,
                                    const char* underHome) {
  // An empty value is not absolute either, so it falls through to the home default.
  if (variable != nullptr && std::filesystem::path(variable).is_absolute()) return variable;
  // An empty home joined with the default would give a relative path, resolved against the working
  // directory.
  if (home == nullptr || *home == '\0') return {};
  return std::filesystem::path(home) / underHome;
}

std::filesystem::path userDataFolder() {
  return xdgBaseFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), ".local/share");
}

std::filesystem::path userCacheFolder() {
  return xdgBaseFolder(std::getenv("XDG_CACHE_HOME"), std::getenv("HOME"), ".cache");
}

}  // namespace platform
