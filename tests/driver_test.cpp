// The driver from inside: what a `state` reported is let go, so that a long script costs no
// more memory than a short one.
#include "tools/driver.h"

#include <gtest/gtest.h>

#include <string>

#include "temp_dir.h"

namespace {

TEST(Driver, StateLetsGoOfWhatItReported) {
  game_fixture::TempDir dir;
  Driver driver(dir.path(), 1);
  auto& headless = driver.headless();
  for (int i = 0; i < 50; ++i) {
    driver.execute("tap letter 1");
    driver.execute("tap slot 1");
    driver.execute("tap control Insta");
    driver.execute("tap control followInsta");
  }
  ASSERT_FALSE(headless.audio().played.empty());
  ASSERT_FALSE(headless.system().logLines.empty());
  ASSERT_FALSE(headless.system().openedUrls.empty());
  const std::string first = driver.execute("state").output;
  EXPECT_NE(first.find("\"clip\":\"click\""), std::string::npos);
  EXPECT_TRUE(headless.audio().played.empty());
  EXPECT_TRUE(headless.system().logLines.empty());
  EXPECT_TRUE(headless.system().openedUrls.empty());
  EXPECT_TRUE(headless.android().started.empty());

  const std::string second = driver.execute("state").output;
  EXPECT_NE(second.find("\"log\":[],\"audio\":[],\"urls\":[],\"intents\":[]"), std::string::npos)
      << second;
}

}  // namespace
