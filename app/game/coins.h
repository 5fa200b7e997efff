// The coin count kept in the preference store, as every part of the app reads it.
#pragma once

#include "platform/services.h"

// Every player starts with these coins.
inline constexpr int kStartingCoins = 50;

// The stored count; the starting coins while none is stored yet (a player who has not played).
inline int storedCoins(const platform::Preferences& prefs) {
  return prefs.getInt("coins", kStartingCoins);
}
