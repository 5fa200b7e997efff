// The name the game's stored files and its tab lock go by: the app's name and the folder of
// the site the page is in (its service worker's scope), "soz@/games/soz/", so that copies of
// the game in two folders of one site keep two saves and play in a tab each.
//
// Builds before this named them by the app alone ("soz"), shared by every folder: a folder
// whose own files are absent reads those once (legacyName), and its next save is its own.
#pragma once

#include <string>

namespace platform::web {

// `app` and the page's folder, from its address.
std::string scopedName(const std::string& app);

// The name that `scoped`, made by scopedName, had before names carried the folder.
std::string legacyName(const std::string& scoped);

}  // namespace platform::web
