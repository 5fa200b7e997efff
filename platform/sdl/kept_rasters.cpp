// The first frame's rasters read ahead on a thread; everything else read and written as asked.
#include "platform/sdl/kept_rasters.h"

#include <tuple>

namespace platform::sdl {

KeptRasters::KeptRasters(std::filesystem::path dir) : cache_(std::move(dir)) {
  // The thread only reads files: nothing of SDL, and the cache is not written until it is done.
  loading_ = std::async(std::launch::async, [this] {
    std::pair<std::vector<std::string>, Loaded> result;
    result.first = cache_.loadKeys(kFirstFrame);
    for (const std::string& key : result.first) {
      if (std::optional<Raster32> raster = cache_.load(key)) {
        result.second.emplace(key, std::move(*raster));
      }
    }
    return result;
  });
}

KeptRasters::~KeptRasters() {
  if (loading_.valid()) loading_.wait();
}

void KeptRasters::finishLoading() {
  if (loading_.valid()) std::tie(lastFirstFrame_, loaded_) = loading_.get();
}

std::optional<Raster32> KeptRasters::take(const std::string& key) {
  finishLoading();
  if (!shown_) firstFrame_.push_back(key);
  if (auto it = loaded_.find(key); it != loaded_.end()) {
    Raster32 raster = std::move(it->second);
    loaded_.erase(it);
    return raster;
  }
  return cache_.load(key);
}

void KeptRasters::put(std::string key, Raster32 raster) {
  unkept_.emplace_back(std::move(key), std::move(raster));
}

void KeptRasters::frameShown() {
  finishLoading();  // nothing is written while the thread reads
  for (const auto& [key, raster] : unkept_) cache_.store(key, raster);
  unkept_.clear();
  if (shown_) return;
  shown_ = true;
  loaded_.clear();  // what the first frame did not draw is not needed
  if (firstFrame_ != lastFirstFrame_) cache_.storeKeys(kFirstFrame, firstFrame_);
  firstFrame_ = {};
}

}  // namespace platform::sdl
