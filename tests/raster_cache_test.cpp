// The raster files: what comes back is what went in; a damaged, foreign or mismatched file,
// or anything that is not a regular file, comes back as nothing and is replaced by the next
// store; the folder keeps its bound while it is written.
#include "platform/sdl/raster_cache.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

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

// A reader that places the pixels itself (a texture's memory) learns the size and whether every
// pixel is opaque before a pixel is read; what it was handed holds the raster only when the
// load says so.
TEST(RasterCache, AReaderIsToldTheSizeAndOpacityBeforeItGivesThePixelsTheirPlace) {
  TempDir dir;
  RasterCache cache(dir.path());
  Raster32 solid = sample();
  for (auto& p : solid.pixels) p |= 0xff000000u;
  cache.store("translucent", sample());
  cache.store("solid", solid);
  for (const auto& [key, raster, opaque] :
       {std::tuple{"translucent", sample(), false}, std::tuple{"solid", solid, true}}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(platform::sdl::opaque(raster), opaque);
    std::vector<std::uint32_t> place;
    bool told = false;
    EXPECT_TRUE(cache.load(key, [&](int w, int h, bool solidPixels) {
      EXPECT_EQ(w, 3);
      EXPECT_EQ(h, 2);
      EXPECT_EQ(solidPixels, opaque);
      told = true;
      place.resize(6);
      return place.data();
    }));
    EXPECT_TRUE(told);
    EXPECT_EQ(place, raster.pixels);
  }
  // Declined: nothing read, nothing loaded.
  EXPECT_FALSE(cache.load("solid", [](int, int, bool) { return nullptr; }));
  // A pixel damaged after the header: the reader was asked, the load fails all the same.
  std::string bytes = bytesOf(cache.fileOf("solid"));
  bytes.back() = static_cast<char>(bytes.back() ^ 0x01);
  write(cache.fileOf("solid"), bytes);
  std::vector<std::uint32_t> place(6);
  bool told = false;
  EXPECT_FALSE(cache.load("solid", [&](int, int, bool) {
    told = true;
    return place.data();
  }));
  EXPECT_TRUE(told);
}

TEST(RasterCache, ADamagedFileIsNotUsedAndTheNextStoreReplacesIt) {
  TempDir dir;
  RasterCache cache(dir.path());
  cache.store("key", sample());
  const std::filesystem::path file = cache.fileOf("key");
  const std::string good = bytesOf(file);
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
      {"opacity", flip(31)},
      {"a pixel", flip(good.size() - 1)},
      {"one byte longer", good + '\0'},
  };
  for (std::size_t size = 0; size < good.size(); size += 5) {
    cases.push_back({"truncated", good.substr(0, size)});
  }
  // Sizes that would ask for far more memory than the file holds.
  std::string huge = good;
  huge[15] = huge[16] = huge[19] = huge[20] = '\x7f';
  cases.push_back({"huge", huge});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(c.bytes.size()) + " bytes");
    write(file, c.bytes);
    EXPECT_FALSE(cache.load("key"));
    cache.store("key", sample());
    EXPECT_EQ(bytesOf(file), good);
    ASSERT_TRUE(cache.load("key"));
  }
}

// Whatever is planted where a raster's file lies is not read: a FIFO would block a plain
// open until a writer came (this test would hang), a link to /dev/zero would be read without
// end. The next store puts a raster file in its place and leaves what a link points to alone.
TEST(RasterCache, OnlyARegularFileIsReadAndAPlantedOneIsReplacedWithoutFollowingIt) {
  TempDir dir;
  RasterCache cache(dir.path());
  const std::filesystem::path file = cache.fileOf("key");
  const std::string outside = dir.file("outside");
  write(outside, "not the cache's");
  cache.store("elsewhere", sample());
  const std::filesystem::path sound = cache.fileOf("elsewhere");
  struct Case {
    const char* what;
    std::function<void()> plant;
  };
  const std::vector<Case> cases = {
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
      {"a link to /dev/zero", [&] { std::filesystem::create_symlink("/dev/zero", file); }},
      {"a link to a file outside", [&] { std::filesystem::create_symlink(outside, file); }},
      {"a link to a sound raster", [&] { std::filesystem::create_symlink(sound, file); }},
      {"a directory", [&] { std::filesystem::create_directory(file); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.plant();
    EXPECT_FALSE(cache.load("key"));
    if (std::filesystem::is_directory(std::filesystem::symlink_status(file))) {
      std::filesystem::remove(file);
    }
    cache.store("key", sample());
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(file)));
    EXPECT_TRUE(cache.load("key"));
    EXPECT_EQ(bytesOf(outside), "not the cache's");
    EXPECT_TRUE(cache.load("elsewhere"));
    std::filesystem::remove(file);
  }
}

// A link planted at the name the temp file once had (the raster's file name, ".tmp" and the
// process id) is neither written through nor needed: the temp file has a name of its own.
TEST(RasterCache, AStoreWritesNothingThroughALinkPlantedAtATempName) {
  TempDir dir;
  RasterCache cache(dir.path());
  const std::string outside = dir.file("outside");
  write(outside, "not the cache's");
  std::filesystem::path temp = cache.fileOf("key");
  temp += ".tmp" + std::to_string(::getpid());
  std::filesystem::create_symlink(outside, temp);
  cache.store("key", sample());
  EXPECT_EQ(bytesOf(outside), "not the cache's");
  EXPECT_TRUE(cache.load("key"));
}

std::size_t filesIn(const std::string& dir) {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir)) ++n;
  return n;
}

std::uintmax_t bytesIn(const std::string& dir) {
  std::uintmax_t n = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) n += entry.file_size();
  return n;
}

// Two windows sharing one cache, each storing new rasters as a resize would: after every
// store the folder is within the bound, by files and by bytes, and the newest raster is kept.
TEST(RasterCache, TheBoundHoldsAfterEveryStoreWithTwoWritersOnOneFolder) {
  TempDir dir;
  const std::uintmax_t fileBytes = [&] {
    RasterCache probe(dir.file("probe"));
    probe.store("window 0 raster 0", sample());
    return std::filesystem::file_size(probe.fileOf("window 0 raster 0"));
  }();
  for (const RasterCache::Bound bound : {RasterCache::Bound{8, 1 << 20},
                                         RasterCache::Bound{1000, fileBytes * 5}}) {
    SCOPED_TRACE(std::to_string(bound.files) + " files, " + std::to_string(bound.bytes) + " bytes");
    const std::string folder = dir.file("shared" + std::to_string(bound.files));
    RasterCache windows[2] = {RasterCache(folder, bound), RasterCache(folder, bound)};
    for (int i = 0; i < 40; ++i) {
      const std::string key = "window " + std::to_string(i % 2) + " raster " + std::to_string(i);
      windows[i % 2].store({{key, sample()}, {key + " text", sample()}});
      ASSERT_LE(filesIn(folder), bound.files) << "after store " << i;
      ASSERT_LE(bytesIn(folder), bound.bytes) << "after store " << i;
      EXPECT_TRUE(windows[(i + 1) % 2].load(key + " text"));
    }
  }
}

// A temp file left by a writer killed before its rename counts against the bound, and goes
// once it is old enough that no writer can still be writing it.
TEST(RasterCache, ATempFileLeftByAKilledWriterIsRemovedOnceStale) {
  TempDir dir;
  RasterCache cache(dir.path());
  std::filesystem::path fresh = cache.fileOf("a");
  fresh += ".tmp.1.fresh";
  std::filesystem::path stale = cache.fileOf("b");
  stale += ".tmp.1.stale";
  write(fresh, "half a raster");
  write(stale, "half a raster");
  std::filesystem::last_write_time(
      stale, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  cache.store("c", sample());
  EXPECT_TRUE(std::filesystem::exists(fresh));
  EXPECT_FALSE(std::filesystem::exists(stale));
}

}  // namespace
