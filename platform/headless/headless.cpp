// The headless backend: services that record, a virtual clock, a real data directory.
#include "platform/headless/headless.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace platform::headless {

// Runs the game without a display, on services that record or follow a script, with time moving
// only in fixed frame steps. The constructor claims the data directory and makes the files, the
// random source and the share target once; launch() then builds the rest anew, so a relaunch finds
// what the previous run stored.
Headless::Headless(SceneBuilder builder, Options options)
    : builder_(std::move(builder)), options_(std::move(options)) {
  if (options_.dataDir.empty()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "soz-XXXXXX").string();
    // mkdtemp() replaces the X's in place, so pattern holds the real directory name afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    options_.dataDir = pattern;
    ownsDataDir_ = true;
  }
  stack_.files = std::make_unique<DiskFiles>(options_.dataDir);
  if (stack_.files->lock() == DiskFiles::Lock::InUse) {
    throw std::runtime_error("the game is already open with the data folder " + options_.dataDir);
  }
  stack_.files->setEvents({[this](bool stored) { notices_.written(stored); },
                           [this] { notices_.show(StorageNotice::Unreadable); },
                           [this] { notices_.show(StorageNotice::CopyKept); }});
  stack_.random = std::make_unique<SeededRandom>(options_.seed);
  stack_.shareTarget = std::make_unique<ScriptedShareTarget>();
  launch();
}

Headless::~Headless() {
  // The loop refers to the engine and the ads, so it goes first; the directory is removed only
  // after the engine is gone, and only when it was created here.
  loop_.reset();
  stack_.engine.reset();
  if (ownsDataDir_) {
    std::error_code ignored;
    std::filesystem::remove_all(options_.dataDir, ignored);
  }
}

void Headless::launch() {
  // The old loop and engine must go before the services they refer to are replaced below.
  loop_.reset();
  stack_.engine.reset();
  stack_.system = std::make_unique<RecordingSystem>();
  stack_.system->reduced = options_.reducedMotion;
  stack_.audio = std::make_unique<RecordingAudio>();
  stack_.ads = std::make_unique<ScriptedAds>();
  // The device outlives the app: its installed packages (the share target's) stay, its
  // records start afresh.
  stack_.android =
      std::make_unique<SimulatedAndroid>(options_.androidPlayerClass, *stack_.shareTarget);
  stack_.start(builder_, options_.firstScene);
  // box_ outlives a launch, so a size set by resize() still holds after a relaunch.
  stack_.engine->setScreen(box_.screen);
  loop_ = std::make_unique<FrameLoop>(*stack_.engine, *stack_.ads, nullptr);
}

void Headless::resize(int pixelWidth, int pixelHeight) {
  box_ = draw::Letterbox::fit(pixelWidth, pixelHeight);
  stack_.engine->setScreen(box_.screen);
}

void Headless::relaunch() { launch(); }

void Headless::advance(double seconds) {
  // Rounds up to whole frames: 0.25 s at a step of 0.1 runs 3. The small tolerance keeps rounding
  // error from adding one, as when 0.1 + 0.2 divided by 0.1 comes out just above 3.
  const auto frames = static_cast<long>(std::ceil(seconds / options_.frameStep - 1e-9));
  for (long i = 0; i < frames; ++i) frame();
}

SceneObject* Headless::find(const std::string& objectName) {
  return scene().root().find(objectName);
}

bool Headless::tap(const std::string& objectName) {
  SceneObject* target = find(objectName);
  return target != nullptr && tap(*target);
}

}  // namespace platform::headless
