// The user's folders by the XDG base directory rules: a folder named by its variable only when
// that holds an absolute path (a relative one is ignored, as the rules say), otherwise the
// default under a home that is set and not empty.
#pragma once

#include <filesystem>

namespace platform {

// `variable`: the value of XDG_DATA_HOME or XDG_CACHE_HOME (nullptr when unset); `home`: that
// of HOME; `underHome`: the default below the home (".local/share", ".cache"). Empty when
// neither gives a folder.
std::filesystem::path xdgBaseFolder(const char* variable, const char* home,
                                    const char* underHome);

// The same, from this process's environment.
std::filesystem::path userDataFolder();
std::filesystem::path userCacheFolder();

}  // namespace platform
