// Rasters kept on disk between runs, so that a warm start copies pixels instead of
// rasterising SVG and laying out text again. No SDL here: a raster is packed 0xAARRGGBB
// pixels.
//
// One file per raster, named by a hash of its key; the key is stored in the file and must
// match in full. A key names everything the pixels depend on (the source's content, the
// size, the library versions), so a changed source asks for a different file and is never
// served stale. A file that is truncated, corrupt, foreign or of another key is not used
// (load returns nothing) and the next store replaces it. Writes go to a temp file that is
// renamed over the old one; a cache needs no flush to disk, since a torn file fails its
// checksum. Past a bound on files and bytes, the oldest files are removed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::sdl {

struct Raster32 {
  int w = 0, h = 0;
  std::vector<std::uint32_t> pixels;  // w * h, row by row, 0xAARRGGBB with straight alpha
};

class RasterCache {
 public:
  // An empty `dir` keeps nothing: load finds nothing and store does nothing.
  explicit RasterCache(std::filesystem::path dir);

  std::optional<Raster32> load(std::string_view key) const;
  // Best effort: a cache that cannot be written is a cache that stays cold.
  void store(std::string_view key, const Raster32& raster);
  // A named list of keys, kept as safely as a raster; a missing or damaged list is empty.
  std::vector<std::string> loadKeys(std::string_view name) const;
  void storeKeys(std::string_view name, const std::vector<std::string>& keys);

  // The file that holds `key`'s raster.
  std::filesystem::path fileOf(std::string_view key) const;
  // A 64-bit hash of bytes, for keys and checksums.
  static std::uint64_t hash(const void* data, std::size_t size);
  static std::uint64_t hash(std::string_view bytes) { return hash(bytes.data(), bytes.size()); }

 private:
  void prune();
  // Writes `bytes` to `file` through a temp file renamed over it.
  void replace(const std::filesystem::path& file, const std::string& head, const void* body,
               std::size_t bodySize);

  std::filesystem::path dir_;
  bool pruned_ = false;  // once per run, at the first store
};

}  // namespace platform::sdl
