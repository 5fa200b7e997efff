// The saved-game record: the progress that start-up restores and the board that resume
// rebuilds. A plain value; the member order is the order of the file format.
#pragma once

#include <array>
#include <optional>
#include <string>

struct Data {
  int level = 0;
  int imagePosition = 0;
  int levelIndex = 0;
  bool instaFirstTime = false;
  // b1..b14: the letters dealt onto btn1..btn14, as UTF-8; none before the first deal.
  std::array<std::optional<std::string>, 14> b;
  // t1..t14: the tags of btn1..btn14, as UTF-8.
  std::array<std::optional<std::string>, 14> t;

  bool operator==(const Data&) const = default;
};
