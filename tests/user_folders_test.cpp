// The user's data and cache folders by the XDG base directory rules.
#include "platform/user_folders.h"

#include <gtest/gtest.h>

namespace {

// Runs pairs of variable and home through `xdgBaseFolder`: an absolute variable wins even without
// a home, otherwise the suffix is joined to the home, and with neither the result is empty.
TEST(UserFolders, OnlyAnAbsoluteVariableOrANonEmptyHomeNamesAFolder) {
  const struct {
    const char* variable;
    const char* home;
    const char* expected;
  } cases[] = {
      {"/data", "/home/p", "/data"},
      {nullptr, "/home/p", "/home/p/.local/share"},
      {"", "/home/p", "/home/p/.local/share"},
      {"relative/data", "/home/p", "/home/p/.local/share"},
      {"./data", "/home/p", "/home/p/.local/share"},
      {"relative/data", "", ""},
      {nullptr, nullptr, ""},
      {"/data", nullptr, "/data"},
  };
  for (const auto& c : cases) {
    // A null pointer cannot become a `std::string`, so it is replaced here, which also tells unset
    // from empty.
    SCOPED_TRACE(std::string(c.variable ? c.variable : "(unset)") + " / " +
                 (c.home ? c.home : "(unset)"));
    EXPECT_EQ(platform::xdgBaseFolder(c.variable, c.home, ".local/share").string(), c.expected);
  }
}

}  // namespace
