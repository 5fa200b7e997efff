// Test fixture: the game scene on the headless backend, launched on a fresh or pre-seeded data
// directory, reached through its widgets the way a player reaches it.
//
//   game_fixture::GameRun run;                      // fresh install: no save, no preferences
//   run.tap("btn3");                                // a player's tap on the letter button btn3
//   EXPECT_EQ(run.letterOn(3), "");                 // its label, as UTF-8
//   std::optional<Data> saved = run.loadSave();     // the save file read back
//
//   GameRun::Options options;                        // or start from a prepared directory
//   options.save = game_fixture::levelRecord(4, {}); // a save for level 5 with no letters
//   options.prefs = {{"coins", 120}};
//   GameRun resumed(options);
//
// Every write and move the game makes through its file service is recorded (`files()`), and
// so is every call it makes on the advertising service (`ads()`). Both pass each call on to
// the headless backend's own services, so the files on disk and the scripted ads are real.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/game/game.h"
#include "app/game/widgets.h"
#include "app/persistence/data.h"
#include "app/persistence/record_codec.h"
#include "app/persistence/save_system.h"
#include "app/scene/scenes.h"
#include "app/services/share.h"
#include "platform/disk_files.h"
#include "platform/file_preferences.h"
#include "platform/headless/headless.h"
#include "platform/text.h"
#include "temp_dir.h"

namespace game_fixture {

using Bytes = std::vector<std::uint8_t>;
using platform::SceneObject;

// UTF-8 of 16-bit text, for readable failures (gtest prints UTF-16 as lists of code points).
inline std::string utf8(std::u16string_view text) { return platform::toUtf8(text); }

// The label text of a button, a slot or a text label, as UTF-8.
inline std::string textOf(SceneObject& widget) {
  SceneObject* label = widget.findText();
  return label ? utf8(label->text->text) : std::string();
}

// The file the headless preferences live in, inside the data directory.
inline constexpr const char* kPreferencesFile = "preferences";

// ---- Files on disk, outside the game ---------------------------------------------------------

// The whole file, or nothing when it is missing or not a regular file.
inline std::optional<Bytes> readFile(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::string& path, const Bytes& bytes) {
  platform::DiskFiles writer(std::filesystem::path(path).parent_path().string());
  if (!writer.write(path, bytes)) throw std::runtime_error("cannot write " + path);
}

inline std::string savePathIn(const std::string& dataDir) { return dataDir + "/player.data"; }

// A save file holding `data`, as the game's writer encodes it.
inline void writeSave(const std::string& dataDir, const Data& data) {
  writeFile(savePathIn(dataDir), record_codec::encode(data));
}

// A preference file holding exactly these keys.
inline void writePrefs(const std::string& dataDir, const std::map<std::string, int>& prefs) {
  const std::string text = platform::formatPreferences(prefs);
  writeFile(dataDir + "/" + kPreferencesFile, Bytes(text.begin(), text.end()));
}

// A record as the game writes it while level `levelIndex` + 1 is played: progress in step,
// home tags "b1".."b14", `letters` (UTF-8, one letter each; missing entries are none) on
// btn1..btn14, and the Instagram bonus not yet taken.
inline Data levelRecord(int levelIndex, const std::vector<std::string>& letters) {
  Data data;
  data.level = levelIndex + 1;
  data.imagePosition = 4 * levelIndex;
  data.levelIndex = levelIndex;
  data.instaFirstTime = true;
  for (std::size_t k = 0; k < 14; ++k) {
    if (k < letters.size()) data.b[k] = letters[k];
    data.t[k] = "b" + std::to_string(k + 1);
  }
  return data;
}

// ---- Recording stand-ins passed to the game in place of the backend's services -------------

// The game's file service: passes every call on to the backend's real files and keeps a list
// of the writes (with the bytes and whether they succeeded) and of the moves.
class RecordingFiles : public platform::Files {
 public:
  struct Write {
    std::string path;
    Bytes bytes;
    bool ok;
  };
  struct Move {
    std::string from, to;
    bool ok;
  };

  void attach(platform::Files& inner) { inner_ = &inner; }

  std::string persistentDataPath() const override { return inner_->persistentDataPath(); }
  char separator() const override { return inner_->separator(); }
  bool exists(const std::string& path) const override { return inner_->exists(path); }
  platform::FileRead read(const std::string& path, std::size_t limit) const override {
    return inner_->read(path, limit);
  }
  bool write(const std::string& path, const Bytes& bytes) override {
    const bool ok = inner_->write(path, bytes);
    writes.push_back({path, bytes, ok});
    return ok;
  }
  bool move(const std::string& from, const std::string& to) override {
    const bool ok = inner_->move(from, to);
    moves.push_back({from, to, ok});
    return ok;
  }

  std::vector<Write> writes;
  std::vector<Move> moves;

 private:
  platform::Files* inner_ = nullptr;
};

// The game's advertising service: passes every call on to the backend's scripted ads and
// records the order of the calls ("initialize", "banner", "interstitial", "rewarded").
class RecordingAds : public platform::Ads {
 public:
  void attach(platform::Ads& inner) { inner_ = &inner; }

  void initialize(
      platform::Callback<void(const platform::InitializationStatus&)> onComplete) override {
    calls.push_back("initialize");
    inner_->initialize(std::move(onComplete));
  }
  std::shared_ptr<platform::BannerView> createBanner(const std::string& adUnitId,
                                                     platform::AdSize size,
                                                     platform::AdPosition position) override {
    calls.push_back("banner");
    return inner_->createBanner(adUnitId, size, position);
  }
  std::shared_ptr<platform::InterstitialAd> createInterstitial(
      const std::string& adUnitId) override {
    calls.push_back("interstitial");
    return inner_->createInterstitial(adUnitId);
  }
  std::shared_ptr<platform::RewardedAd> createRewarded(const std::string& adUnitId) override {
    calls.push_back("rewarded");
    return inner_->createRewarded(adUnitId);
  }
  void reportLevelsSolved(int total) override { inner_->reportLevelsSolved(total); }
  void reportPlaying(bool onPlayScreen) override { inner_->reportPlaying(onPlayScreen); }
  void reportHintBought() override { inner_->reportHintBought(); }

  std::vector<std::string> calls;

 private:
  platform::Ads* inner_ = nullptr;
};

// ---- One run of the app ------------------------------------------------------------------------

class GameRun {
 public:
  struct Options {
    // Empty: a fresh temporary directory owned (and removed) by the run. Otherwise the
    // caller's path, which the run neither creates beforehand nor removes.
    std::string dataDir;
    std::uint64_t seed = 1;
    int firstScene = scenes::kGame;
    // Written into the data directory before the launch; `saveBytes` wins over `save`.
    std::optional<Data> save;
    std::optional<Bytes> saveBytes;
    std::optional<std::map<std::string, int>> prefs;
    // Counters show their new totals at once, as for a player who asked for less motion, so
    // that a rule's test reads the total right after the tap; the count has a test of its own.
    bool reducedMotion = true;
  };

  GameRun() : GameRun(Options{}) {}
  explicit GameRun(Options options) {
    if (options.dataDir.empty()) {
      ownDir_ = std::make_unique<TempDir>();
      options.dataDir = ownDir_->path();
    }
    dataDir_ = options.dataDir;
    if (options.saveBytes) {
      writeFile(savePathIn(dataDir_), *options.saveBytes);
    } else if (options.save) {
      writeSave(dataDir_, *options.save);
    }
    if (options.prefs) writePrefs(dataDir_, *options.prefs);

    platform::headless::Headless::Options headlessOptions;
    headlessOptions.dataDir = dataDir_;
    headlessOptions.seed = options.seed;
    headlessOptions.firstScene = options.firstScene;
    headlessOptions.androidPlayerClass = kAndroidPlayerClass;
    headlessOptions.reducedMotion = options.reducedMotion;
    headless_ = std::make_unique<platform::headless::Headless>(
        [this](int index, double now, platform::Services& backend) {
          return buildScene(index, now, backend);
        },
        headlessOptions);
  }
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  platform::headless::Headless& headless() { return *headless_; }
  const std::string& dataDir() const { return dataDir_; }
  std::string savePath() const { return savePathIn(dataDir_); }
  RecordingFiles& files() { return files_; }
  RecordingAds& ads() { return ads_; }
  platform::headless::ScriptedAds& scriptedAds() { return headless_->ads(); }
  const std::vector<std::string>& log() { return headless_->system().logLines; }
  platform::Preferences& prefs() { return headless_->prefs(); }

  // The controller of the game scene on screen; throws (failing the test) on another scene.
  Game& game() {
    Game* game = scenes::gameOf(headless_->scene());
    if (game == nullptr) throw std::logic_error("no game scene on screen");
    return *game;
  }

  // The widget of that name in the scene on screen; throws when there is none.
  SceneObject& widget(const std::string& name) {
    SceneObject* found = headless_->find(name);
    if (found == nullptr) throw std::logic_error("no widget named " + name);
    return *found;
  }
  // The letter button btnK (K = 1..14) and answer slot J (J = 1..N, as the player counts).
  SceneObject& letterButton(int k) { return widget("btn" + std::to_string(k)); }
  SceneObject& slot(int j) {
    SceneObject* found =
        j < 1 ? nullptr : scenes::slotOf(headless_->scene(), static_cast<std::size_t>(j) - 1);
    if (found == nullptr) throw std::logic_error("no slot " + std::to_string(j));
    return *found;
  }
  std::string letterOn(int k) { return textOf(letterButton(k)); }
  std::string slotText(int j) { return textOf(slot(j)); }
  // The letters on btn1..btn14, in board order.
  std::vector<std::string> letters() {
    std::vector<std::string> out;
    for (int k = 1; k <= 14; ++k) out.push_back(letterOn(k));
    return out;
  }
  // The first available letter button showing `letter`, or 0.
  int buttonShowing(const std::string& letter) {
    for (int k = 1; k <= 14; ++k) {
      if (letterOn(k) == letter && game_widgets::interactable(letterButton(k))) return k;
    }
    return 0;
  }

  // Taps as a player would: false, doing nothing, when the tap cannot reach the widget
  // (hidden, not interactable, under a modal panel or an ad).
  bool tap(const std::string& name) { return headless_->tap(name); }
  bool tap(SceneObject& widget) { return headless_->tap(widget); }
  bool tapLetter(int k) { return tap(letterButton(k)); }
  bool tapSlot(int j) { return tap(slot(j)); }
  // Taps the letters of `word` (UTF-16) in order, each on the first button showing it.
  bool spell(std::u16string_view word) {
    for (char16_t c : word) {
      const int k = buttonShowing(utf8(std::u16string(1, c)));
      if (k == 0 || !tapLetter(k)) return false;
    }
    return true;
  }

  // Watches a rewarded ad to its reward from the reward offer: the game enters reveal mode
  // on the next frame. False when a control of the way was not there to tap.
  bool earnReveal() {
    if (!tap("rewardedVideoButton")) return false;
    scriptedAds().latestRewarded()->load();
    if (!tap("RewardedYYerButton")) return false;
    scriptedAds().latestRewarded()->earn();
    scriptedAds().latestRewarded()->close();
    return true;
  }

  void advance(double seconds) { headless_->advance(seconds); }
  void frame() { headless_->frame(); }
  double now() { return headless_->engine().now(); }
  // Ends the app and starts it again on the same data directory (a new start-up).
  void relaunch() { headless_->relaunch(); }

  // The save file read back through the game's own reader; its log lines go to a log of the
  // fixture's, not the game's.
  std::optional<Data> loadSave() {
    platform::headless::RecordingSystem quiet;
    return SaveSystem::LoadData(headless_->files(), quiet);
  }
  std::optional<Bytes> saveBytes() { return readFile(savePath()); }
  bool fileExists(std::string_view name) const {
    return std::filesystem::exists(dataDir_ + "/" + std::string(name));
  }

 private:
  std::unique_ptr<platform::Scene> buildScene(int index, double now, platform::Services& backend) {
    files_.attach(backend.files);
    ads_.attach(backend.ads);
    // The old scene is gone before a new one is built, but keep every Services alive until
    // the run ends: nothing may outlive what it points at. Everything but the files and the
    // ads is the backend's own.
    services_.push_back(std::make_unique<platform::Services>(
        platform::Services{backend.prefs, files_, backend.audio, backend.random, backend.system,
                           ads_, backend.scenes, backend.android, backend.shareTarget}));
    return scenes::build(index, now, *services_.back());
  }

  // Destroyed in reverse order: the app first, then what it was given, then the directory.
  std::unique_ptr<TempDir> ownDir_;
  std::string dataDir_;
  RecordingFiles files_;
  RecordingAds ads_;
  std::vector<std::unique_ptr<platform::Services>> services_;
  std::unique_ptr<platform::headless::Headless> headless_;
};

}  // namespace game_fixture
