// The coin count kept in the preference store, as every part of the app reads it.
#pragma once

#include "app/game/rules.h"
#include "platform/services.h"

// The stored count; the starting coins while none is stored yet (a player who has not played).
inline int storedCoins(const platform::Preferences& prefs) {
  return prefs.getInt("coins", rules::kStartingCoins);
}
