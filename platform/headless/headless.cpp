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
  files_ = std::make_unique<DiskFiles>(options_.dataDir);
  random_ = std::make_unique<SeededRandom>(options_.seed);
  launch();
}

Headless::~Headless() {
  engine_.reset();
  if (ownsDataDir_) {
    std::error_code ignored;
    std::filesystem::remove_all(options_.dataDir, ignored);
  }
}

void Headless::launch() {
  engine_.reset();
  system_ = std::make_unique<RecordingSystem>();
  prefs_ = std::make_unique<FilePreferences>(*files_, *system_);
  audio_ = std::make_unique<RecordingAudio>();
  ads_ = std::make_unique<ScriptedAds>();
  // The device outlives the app: its installed packages stay, its records start afresh.
  auto device = std::make_unique<SimulatedAndroid>();
  if (android_) device->installedPackages = android_->installedPackages;
  android_ = std::move(device);
  // The engine is created after the services it is given to, but the services name the
  // engine as their scene loader: build it first, then hand out references.
  engine_ = std::make_unique<Engine>([this](int index, double now) {
    return builder_(index, now, *services_);
  });
  services_ = std::make_unique<Services>(
      Services{*prefs_, *files_, *audio_, *random_, *system_, *ads_, *engine_, *android_});
  engine_->setInputBlocker([this] { return ads_->adOnScreen(); });
  engine_->start(options_.firstScene);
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
  return target != nullptr && engine_->tap(*target);
}

}  // namespace platform::headless
