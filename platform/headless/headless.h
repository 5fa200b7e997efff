// The deterministic backend, used by the tests and the scripted driver.
//
// What it fakes: there is no window and nothing is drawn; time is virtual and passes only in
// advance(); random numbers come from a fixed seed; audio, URLs, the multi-touch switch, the
// debug log and what a screen reader is told are recorded; ads are scripted by the caller; Android
// is the simulated device (platform/simulated_android.h) with a share target the caller scripts.
// What is real: the save file and the preference file, in a data directory (a fresh temporary one
// unless one is given), held by one game at a time; what the desktop would tell the player about
// them is recorded. It cannot show what a player sees; the sdl backend fills in the same
// services for that.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/disk_files.h"
#include "platform/draw/letterbox.h"
#include "platform/engine.h"
#include "platform/file_preferences.h"
#include "platform/frame_loop.h"
#include "platform/headless/scripted_ads.h"
#include "platform/seeded_random.h"
#include "platform/service_stack.h"
#include "platform/share_target.h"
#include "platform/simulated_android.h"
#include "platform/storage_notices.h"

namespace platform::headless {

class RecordingAudio : public AudioOutput {
 public:
  struct Played {
    std::string source;
    std::string clip;
    float volume;
  };
  void play(const std::string& source, const AudioClip& clip, float volume) override {
    played.push_back({source, clip.name, volume});
  }
  std::vector<Played> played;
};

class RecordingSystem : public System {
 public:
  void setMultiTouch(bool enabled) override { multiTouch = enabled; }
  void openUrl(const std::string& url) override { openedUrls.push_back(url); }
  void log(const std::string& line) override { logLines.push_back(line); }
  bool isEditor() const override { return editor; }
  void announce(const std::string& utf8) override { announcements.push_back(utf8); }
  bool reducedMotion() const override { return reduced; }

  bool multiTouch = true;
  bool reduced = false;
  bool editor = false;
  std::vector<std::string> openedUrls;
  std::vector<std::string> logLines;
  std::vector<std::string> announcements;
};

// What the simulated device hands a share to: the packages a test says are installed, and the
// result it wants every hand-over to have (by default a phone's share sheet opened). It records
// every text handed over, taken or not.
class ScriptedShareTarget : public ShareTarget {
 public:
  std::vector<std::string> packages() override { return installedPackages; }

  std::vector<std::string> installedPackages;
  ShareResult result = ShareResult::Offered;
  std::vector<SharedText> handed;

 protected:
  ShareResult handOver(const SharedText& text) override {
    handed.push_back(text);
    return result;
  }
};

class Headless {
 public:
  struct Options {
    std::string dataDir;  // empty: a new temporary directory, removed at the end
    std::uint64_t seed = 1;
    double frameStep = 1.0 / 60;  // seconds per frame of advance()
    int firstScene = 1;           // build index shown at start
    // The app's Android player class, which the simulated device answers for.
    std::string androidPlayerClass;
    bool reducedMotion = false;  // the player's ask for less motion, as the system reports it
  };

  // Throws std::runtime_error when another game holds the data directory, before anything is
  // written.
  Headless(SceneBuilder builder, Options options);
  ~Headless();

  // Ends the running app and starts it again on the same data directory: preferences are
  // read back from their file, services start afresh, the first scene is built again.
  void relaunch();

  // A screen of that many pixels (by default 720 x 1280): its shape chooses the logical
  // screen the scenes are laid out for, from now on and after a relaunch.
  void resize(int pixelWidth, int pixelHeight);
  // The mapping of the screen's pixels to logical coordinates.
  const draw::Letterbox& letterbox() const { return box_; }
  // Advances the virtual clock frame by frame until `seconds` have passed.
  void advance(double seconds);
  // One pass of the main loop, without input.
  void frame() { loop_->pass(options_.frameStep, {}); }

  // Taps the object of that name as a player would: only if a tap at its centre reaches it.
  bool tap(const std::string& objectName);
  bool tap(SceneObject& target) { return loop_->tap(target); }
  SceneObject* find(const std::string& objectName);

  Engine& engine() { return *stack_.engine; }
  Scene& scene() { return stack_.engine->scene(); }
  Services& services() { return *stack_.services; }
  DiskFiles& files() { return *stack_.files; }
  FilePreferences& prefs() { return *stack_.prefs; }
  RecordingAudio& audio() { return *stack_.audio; }
  RecordingSystem& system() { return *stack_.system; }
  ScriptedAds& ads() { return *stack_.ads; }
  SimulatedAndroid& android() { return *stack_.android; }
  ScriptedShareTarget& shareTarget() { return *stack_.shareTarget; }
  SeededRandom& random() { return *stack_.random; }
  // The notices about the files a player would see now.
  const NoticeBoard& notices() const { return notices_; }
  const std::string& dataDir() const { return options_.dataDir; }
  double frameStep() const { return options_.frameStep; }

 private:
  void launch();

  SceneBuilder builder_;
  Options options_;
  bool ownsDataDir_ = false;
  draw::Letterbox box_ = draw::Letterbox::fit(720, 1280);
  NoticeBoard notices_;
  ServiceStack<DiskFiles, RecordingSystem, RecordingAudio, SeededRandom, ScriptedAds,
               SimulatedAndroid, ScriptedShareTarget>
      stack_;
  std::unique_ptr<FrameLoop> loop_;  // after the stack: it runs the stack's engine
};

}  // namespace platform::headless
