// Adding a bonus to the coin count. The stored count comes from a file the player can edit,
// so a sum past the largest int stops there instead of overflowing.
#pragma once

#include <climits>

inline int withBonus(int coins, int bonus) {
  return coins > INT_MAX - bonus ? INT_MAX : coins + bonus;
}
