// What the player did with the hints, counted in the preference store (the save file holds
// only the board and the progress; a progress reset leaves these counts): the finish screen
// tells them with the levels solved.
#pragma once

#include <string>
#include <utility>

#include "app/game/saturating.h"
#include "platform/services.h"

inline constexpr const char* kCoinHintsUsedKey = "coinHintsUsed";
inline constexpr const char* kRevealsUsedKey = "revealsUsed";

inline int storedUses(const platform::Preferences& prefs, const char* key) {
  return prefs.getInt(key, 0);
}

// The count under `key` with one more, to be stored with the step that makes it.
inline std::pair<std::string, int> oneMore(const platform::Preferences& prefs, const char* key) {
  return {key, saturatingAdd(storedUses(prefs, key), 1)};
}
