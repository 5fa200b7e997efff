// The painter's rasters kept between runs (raster_cache.h), and the first frame's rasters
// read back on a thread of their own while SDL starts: the list of what the last run's first
// frame drew is kept beside the rasters, and its rasters are loaded before the window exists.
// A first frame of another window size or scene draws other rasters: they are then read from
// disk as they are asked for, and the list is rewritten.
#pragma once

#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/sdl/raster_cache.h"

namespace platform::sdl {

class KeptRasters {
 public:
  // Starts reading the last first frame's rasters from `dir`; an empty `dir` keeps nothing.
  explicit KeptRasters(std::filesystem::path dir);
  ~KeptRasters();
  KeptRasters(const KeptRasters&) = delete;
  KeptRasters& operator=(const KeptRasters&) = delete;

  // The raster kept under `key`, if there is a sound one.
  std::optional<Raster32> take(const std::string& key);
  // A raster made now, written at the next frameShown().
  void put(std::string key, Raster32 raster);
  // After each present: writes what was put; after the first, also the first frame's list.
  void frameShown();

 private:
  using Loaded = std::unordered_map<std::string, Raster32>;
  // Waits for the thread and takes what it read.
  void finishLoading();
  static constexpr const char* kFirstFrame = "first-frame";

  RasterCache cache_;
  std::future<std::pair<std::vector<std::string>, Loaded>> loading_;
  std::vector<std::string> lastFirstFrame_;
  Loaded loaded_;
  std::vector<std::string> firstFrame_;  // the keys asked for until the first frame is shown
  bool shown_ = false;
  std::vector<std::pair<std::string, Raster32>> unkept_;
};

}  // namespace platform::sdl
