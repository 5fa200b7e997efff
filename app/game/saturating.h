// Adding to a stored count. Coins and the start-up counter come from files the player can
// edit, so a sum past the largest int stops there instead of overflowing.
#pragma once

#include <climits>

inline int saturatingAdd(int value, int amount) {
  return value > INT_MAX - amount ? INT_MAX : value + amount;
}
