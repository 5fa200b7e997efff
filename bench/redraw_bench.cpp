// Full redraws with present in the SDL backend: the game scene, and the same scene with a
// dialog open, at 720 x 1280 and 1440 x 2560, in the software renderer and in the
// accelerated one where the display has one. Needs a display (bench/run gives it a private
// X server). Besides the mean, each run reports the median and the 99th percentile of its
// frames (p50_ms, p99_ms) and the first frame after start-up, which makes every raster
// (first_ms).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/game/game.h"
#include "app/scene/scenes.h"
#include "platform/sdl/sdl_app.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60;
constexpr double kSettleStepSeconds = 0.25;

enum class View { kGame, kDialog };
enum class Renderer { kSoftware, kAccelerated };

double millisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// A data directory of its own, removed at the end.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "soz-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

bool accelerated(SDL_Window* window) {
  SDL_RendererInfo info{};
  return SDL_GetRendererInfo(SDL_GetRenderer(window), &info) == 0 &&
         (info.flags & SDL_RENDERER_ACCELERATED) != 0;
}

void BM_Redraw(benchmark::State& state, View view, int width, int height, Renderer renderer) {
  // The backend picks its renderer by itself (software without a GPU); the hint names one.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, renderer == Renderer::kSoftware ? "software" : "opengl");
  ScratchDir dataDir;
  platform::sdl::SdlApp::Options options;
  options.dataDir = dataDir.path();
  options.firstScene = scenes::kGame;
  options.seed = 1;
  options.width = width;
  options.height = height;
  options.keepRasters = false;  // the first frame makes every raster, as on a cold start
  std::optional<platform::sdl::SdlApp> app;
  try {
    app.emplace(scenes::build, options);
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
    return;
  }
  if (accelerated(app->window()) != (renderer == Renderer::kAccelerated)) {
    state.SkipWithError("this display has no such renderer");
    return;
  }

  const auto firstStart = std::chrono::steady_clock::now();
  app->step(kFrameSeconds);
  const double firstMs = millisecondsSince(firstStart);
  // Past the letters' appear animation, and past the dialog's growth once it is open, in
  // long steps: what is timed is the still scene after them.
  for (int k = 0; k < 8; ++k) app->step(kSettleStepSeconds);
  if (view == View::kDialog) {
    scenes::gameOf(app->engine().scene())->openPauseCanvas();
    for (int k = 0; k < 2; ++k) app->step(kSettleStepSeconds);
  }

  std::vector<double> frames;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    app->step(kFrameSeconds);
    frames.push_back(millisecondsSince(start));
  }
  std::sort(frames.begin(), frames.end());
  const auto at = [&frames](double q) {
    return frames[std::min(frames.size() - 1,
                           static_cast<std::size_t>(q * static_cast<double>(frames.size())))];
  };
  state.counters["p50_ms"] = at(0.5);
  state.counters["p99_ms"] = at(0.99);
  state.counters["first_ms"] = firstMs;
}

[[maybe_unused]] const bool registered = [] {
  struct Size {
    const char* name;
    int width, height;
  };
  for (Renderer renderer : {Renderer::kSoftware, Renderer::kAccelerated}) {
    for (Size size : {Size{"720x1280", 720, 1280}, Size{"1440x2560", 1440, 2560}}) {
      for (View view : {View::kGame, View::kDialog}) {
        const std::string name = std::string("BM_Redraw/") +
                                 (view == View::kGame ? "game/" : "dialog/") + size.name +
                                 (renderer == Renderer::kSoftware ? "/software" : "/accelerated");
        benchmark::RegisterBenchmark(name.c_str(), BM_Redraw, view, size.width, size.height,
                                     renderer)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
      }
    }
  }
  return true;
}();

}  // namespace
