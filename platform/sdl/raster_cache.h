// Rasters kept on disk between runs, so that a warm start copies pixels instead of
// rasterising SVG and laying out text again. No SDL here: a raster is packed 0xAARRGGBB
// pixels.
//
// One file per raster, named by a hash of its key; the key is stored in the file and must
// match in full. The header says whether every pixel is opaque, so that a reader can choose
// where the pixels go before it reads them. A key names everything the pixels depend on (the
// source's content, the size, the library versions), so a changed source asks for a different
// file and is never served stale. A file that is truncated, corrupt, foreign or of another key
// is not used (load returns nothing) and the next store replaces it. Only a regular file is
// read, and never more than the largest raster file can be: a FIFO, a device or a link
// planted in the folder is not opened for reading. Writes go to a temp file of a name no
// other writer uses, created afresh (never through a link), then renamed over the old one; a
// cache needs no flush to disk, since a torn file fails its checksum. After every store the
// folder is held within its bound on files and bytes, oldest first, whoever else writes into
// it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::sdl {

struct Raster32 {
  int w = 0, h = 0;
  std::vector<std::uint32_t> pixels;  // w * h, row by row, 0xAARRGGBB with straight alpha
};

// Whether every pixel has full alpha.
bool opaque(const std::uint32_t* pixels, std::size_t count);
inline bool opaque(const Raster32& raster) {
  return opaque(raster.pixels.data(), raster.pixels.size());
}

class RasterCache {
 public:
  // What the folder may hold: raster files and leftover temp files together.
  struct Bound {
    std::size_t files = 512;
    std::uintmax_t bytes = 48ull << 20;
  };

  // An empty `dir` keeps nothing: load finds nothing and store does nothing.
  explicit RasterCache(std::filesystem::path dir) : RasterCache(std::move(dir), Bound{}) {}
  RasterCache(std::filesystem::path dir, Bound bound);

  // Where load() reads a raster's pixels to: given its size and whether it is opaque, the
  // place for its w * h pixels row by row, or nullptr to read nothing.
  using Destination = std::function<std::uint32_t*(int w, int h, bool opaque)>;
  // True when `key`'s raster was read into what `into` returned and checked whole; when false,
  // what `into` returned (if it was asked) holds no raster.
  bool load(std::string_view key, const Destination& into) const;
  std::optional<Raster32> load(std::string_view key) const;
  // Writes the rasters, then removes the oldest files until the folder is within its bound.
  // Best effort: a cache that cannot be written is a cache that stays cold.
  void store(const std::vector<std::pair<std::string, Raster32>>& rasters);
  void store(std::string_view key, const Raster32& raster);

  // The file that holds `key`'s raster.
  std::filesystem::path fileOf(std::string_view key) const;
  // A 64-bit hash of bytes, for keys and checksums.
  static std::uint64_t hash(const void* data, std::size_t size);
  static std::uint64_t hash(std::string_view bytes) { return hash(bytes.data(), bytes.size()); }

 private:
  void write(std::string_view key, const Raster32& raster);
  void prune();

  std::filesystem::path dir_;
  Bound bound_;
};

}  // namespace platform::sdl
