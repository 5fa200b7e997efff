// How many levels the player has solved in all, kept in the preference store (a progress
// reset leaves it). The house ads pace their interstitials by it.
#pragma once

#include "app/game/saturating.h"
#include "platform/services.h"

inline constexpr const char* kLevelsSolvedKey = "levelsSolved";

inline int storedLevelsSolved(const platform::Preferences& prefs) {
  return prefs.getInt(kLevelsSolvedKey, 0);
}

// One more level solved: stored, and the new count returned.
inline int countSolvedLevel(platform::Preferences& prefs) {
  const int solved = saturatingAdd(storedLevelsSolved(prefs), 1);
  prefs.setInt(kLevelsSolvedKey, solved);
  return solved;
}
