// The headless backend: services that record, a virtual clock, a real data directory.
#include "platform/headless/headless.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace platform::headless {

int SeededRandom::range(int min, int max) {
  if (max <= min) return min;
  state_ += 0x9E3779B97F4A7C15ull;
  std::uint64_t z = state_;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  return static_cast<int>(min + static_cast<std::int64_t>(z % span));
}

Headless::Headless(SceneBuilder builder, Options options)
    : builder_(std::move(builder)), options_(std::move(options)) {
  if (options_.dataDir.empty()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "soz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    options_.dataDir = pattern;
    ownsDataDir_ = true;
  }
  stack_.files = std::make_unique<DiskFiles>(options_.dataDir);
  stack_.random = std::make_unique<SeededRandom>(options_.seed);
  stack_.shareTarget = std::make_unique<ScriptedShareTarget>();
  launch();
}

Headless::~Headless() {
  stack_.engine.reset();
  if (ownsDataDir_) {
    std::error_code ignored;
    std::filesystem::remove_all(options_.dataDir, ignored);
  }
}

void Headless::launch() {
  stack_.engine.reset();
  stack_.system = std::make_unique<RecordingSystem>();
  stack_.audio = std::make_unique<RecordingAudio>();
  stack_.ads = std::make_unique<ScriptedAds>();
  // The device outlives the app: its installed packages (the share target's) stay, its
  // records start afresh.
  stack_.android =
      std::make_unique<SimulatedAndroid>(options_.androidPlayerClass, *stack_.shareTarget);
  stack_.start(builder_, [this] { return stack_.ads->adOnScreen(); }, options_.firstScene);
}

void Headless::relaunch() { launch(); }

void Headless::advance(double seconds) {
  const auto frames = static_cast<long>(std::ceil(seconds / options_.frameStep - 1e-9));
  for (long i = 0; i < frames; ++i) frame();
}

SceneObject* Headless::find(const std::string& objectName) {
  return scene().root().find(objectName);
}

bool Headless::tap(const std::string& objectName) {
  SceneObject* target = find(objectName);
  return target != nullptr && stack_.engine->tap(*target);
}

}  // namespace platform::headless
