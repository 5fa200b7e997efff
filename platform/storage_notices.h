// What a backend tells the player about where the progress is kept, in the app's own words:
// the browser's page shows these over the game.
#pragma once

#include <string>

namespace platform {

struct StorageNotices {
  std::string unavailable;    // the browser keeps no site data: the progress lasts as the page does
  std::string saveFailed;     // a save could not be written
  std::string openElsewhere;  // the game plays in another tab
  std::string playHere;       // the control that brings the game to this tab
  std::string close;          // names the control that closes a notice
};

}  // namespace platform
