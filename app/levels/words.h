// The level catalogue: for each of the 107 levels, in play order, the answer and its four
// clue words. Written at compile time into one text, whose views are made as the program starts
// (before main, so they are there for any code that runs from it); never changed.
#pragma once

#include <array>
#include <string_view>

struct Words {
  // answers[i] is the answer of level i + 1.
  static const std::array<std::u16string_view, 107> answers;
  // variants[4i] .. variants[4i + 3] are the clue words of level i + 1, in clue-label order.
  static const std::array<std::u16string_view, 428> variants;
};
