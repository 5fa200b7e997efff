// How many levels the player has solved in all, kept in the preference store (a progress
// reset leaves it). The house ads pace their interstitials by it.
#pragma once

#include "platform/services.h"

inline constexpr const char* kLevelsSolvedKey = "levelsSolved";

inline int storedLevelsSolved(const platform::Preferences& prefs) {
  return prefs.getInt(kLevelsSolvedKey, 0);
}
