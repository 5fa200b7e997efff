// The raster files and the key lists: what comes back is what went in, and a damaged,
// foreign or mismatched file comes back as nothing and is replaced by the next store.
#include "platform/sdl/raster_cache.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "temp_dir.h"

namespace {

using game_fixture::TempDir;
using platform::sdl::Raster32;
using platform::sdl::RasterCache;

// The six pixels all differ, so a swapped, lost or repeated one shows up: pixel 0 is 0x80000000
// and pixel 5 is 0x80050A0F.
Raster32 sample() {
  Raster32 r{3, 2, {}};
  for (std::uint32_t i = 0; i < 6; ++i) r.pixels.push_back(0x80000000u | i * 0x010203u);
  return r;
}

std::string bytesOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, so it is flushed and closed at the end of the statement and the next
// load reads the new bytes.
void write(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

TEST(RasterCache, ARasterComesBackUnderItsKeyAndNoOther) {
  TempDir dir;
  RasterCache cache(dir.path() + "/r");
  EXPECT_FALSE(cache.load("a"));
  cache.store("a", sample());
  const auto back = cache.load("a");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->w, 3);
  EXPECT_EQ(back->h, 2);
  EXPECT_EQ(back->pixels, sample().pixels);
  EXPECT_FALSE(cache.load("b"));
  // A file of another key put where this key's file lies (a collision, or a copied file).
  std::filesystem::copy_file(cache.fileOf("a"), cache.fileOf("b"));
  // The bytes are sound but were stored for "a", so the load must compare the key held inside the
  // file and not rely on the file's name.
  EXPECT_FALSE(cache.load("b"));

  RasterCache none("");
  none.store("a", sample());
  EXPECT_FALSE(none.load("a"));
}

TEST(RasterCache, ADamagedFileIsNotUsedAndTheNextStoreReplacesIt) {
  TempDir dir;
  RasterCache cache(dir.path());
  cache.store("key", sample());
  const std::filesystem::path file = cache.fileOf("key");
  const std::string good = bytesOf(file);
  // The offsets used below hold only because "key" has three bytes: the key starts at 12, the
  // width at 12 + 3 = 15, the height at 19 and the checksum at 23.
  auto flip = [&](std::size_t at) {
    std::string bytes = good;
    bytes[at] = static_cast<char>(bytes[at] ^ 0x01);
    return bytes;
  };
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::vector<Case> cases = {
      {"empty", ""},
      {"foreign", "<svg xmlns='http://www.w3.org/2000/svg'/>"},
      {"magic", flip(0)},
      {"key length", flip(8)},
      {"key", flip(12)},
      {"width", flip(15)},
      {"height", flip(19)},
      {"checksum", flip(23)},
      {"a pixel", flip(good.size() - 1)},
      {"one byte longer", good + '\0'},
  };
  for (std::size_t size = 0; size < good.size(); size += 5) {
    cases.push_back({"truncated", good.substr(0, size)});
  }
  // Sizes that would ask for far more memory than the file holds.
  std::string huge = good;
  // The changed bytes lie in the width and the height, two in each. Read low byte first, both
  // become 0x7F7F, or 32639, which makes over a thousand million pixels.
  huge[15] = huge[16] = huge[19] = huge[20] = '\x7f';
  cases.push_back({"huge", huge});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(c.bytes.size()) + " bytes");
    write(file, c.bytes);
    EXPECT_FALSE(cache.load("key"));
    cache.store("key", sample());
    // Equality with the first file shows two things: a store writes the same bytes for the same
    // raster, and nothing of a longer damaged file is left behind.
    EXPECT_EQ(bytesOf(file), good);
    ASSERT_TRUE(cache.load("key"));
  }
}

TEST(RasterCache, AKeyListComesBackWholeOrNotAtAll) {
  TempDir dir;
  RasterCache cache(dir.path());
  EXPECT_TRUE(cache.loadKeys("first").empty());
  // The newline rules out a list split at line ends, the empty key must keep its place, and a
  // length of 300 does not fit in one byte.
  const std::vector<std::string> keys = {"sprite\nabc 10x10", "", std::string(300, 'k')};
  cache.storeKeys("first", keys);
  EXPECT_EQ(cache.loadKeys("first"), keys);
  EXPECT_TRUE(cache.loadKeys("other").empty());

  const std::filesystem::path file = dir.path() + "/first.keys";
  const std::string good = bytesOf(file);
  for (std::size_t size = 0; size < good.size(); ++size) {
    SCOPED_TRACE(size);
    write(file, good.substr(0, size));
    EXPECT_TRUE(cache.loadKeys("first").empty());
    std::string flipped = good;
    // Flipping 0x20 turns a 'k' into 'K', which leaves each length intact, so the list can only be
    // refused by a check on its content.
    flipped[size] = static_cast<char>(flipped[size] ^ 0x20);
    write(file, flipped);
    EXPECT_TRUE(cache.loadKeys("first").empty());
  }
}

}  // namespace
