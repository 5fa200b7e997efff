// Stored handlers: what a callback holds lives exactly as long as its last copy, and every
// copy calls the same target.
#include "platform/callback.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

namespace {

using platform::Callback;

int twice(int n) { return 2 * n; }

TEST(Callback, CopiesShareOneTargetThatGoesWithTheLastOfThem) {
  // The string is moved into the lambda, leaving the target as its only owner; the weak pointer
  // watches without adding to the count.
  auto captured = std::make_shared<std::string>("tap");
  std::weak_ptr<std::string> watch = captured;
  // Held by pointer so that the original callback can be destroyed midway while the moved copy
  // still keeps the target alive.
  auto first = std::make_unique<Callback<std::string(const std::string&)>>(
      [held = std::move(captured)](const std::string& suffix) { return *held + suffix; });
  Callback<std::string(const std::string&)> copy = *first;
  Callback<std::string(const std::string&)> moved = std::move(copy);
  EXPECT_FALSE(copy);
  EXPECT_EQ((*first)("ped"), "tapped");
  EXPECT_EQ(moved("s"), "taps");
  EXPECT_EQ(watch.use_count(), 1);  // shared, not copied

  first.reset();
  EXPECT_FALSE(watch.expired());
  moved = nullptr;
  EXPECT_TRUE(watch.expired());
}

TEST(Callback, EmptyFromNothingFromNullAndFromANullFunctionPointer) {
  // A typed null pointer takes the function conversion rather than the nullptr one, and must still
  // give an empty callback, not one that calls through null.
  int (*none)(int) = nullptr;
  EXPECT_FALSE(Callback<int(int)>());
  EXPECT_FALSE(Callback<int(int)>(nullptr));
  EXPECT_FALSE(Callback<int(int)>(none));
  Callback<int(int)> function = twice;
  ASSERT_TRUE(function);
  EXPECT_EQ(function(21), 42);
}

TEST(Callback, AssigningReleasesTheOldTargetAndSelfAssignmentKeepsIt) {
  auto first = std::make_shared<int>(1);
  std::weak_ptr<int> watch = first;
  Callback<int()> callback = [first = std::move(first)] { return *first; };
  // A second name for the same object: an assignment that released the old target before taking
  // the new one would destroy the integer that the next call reads.
  Callback<int()>& same = callback;
  callback = same;
  EXPECT_EQ(callback(), 1);
  callback = [] { return 2; };
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(callback(), 2);
}

}  // namespace
