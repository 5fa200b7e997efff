// The services the app reaches the outside world through, one small interface per
// capability. Each backend implements them; the headless versions record what happened.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Integers by key that outlive the app (coins, rating counters, share flag).
class Preferences {
 public:
  virtual ~Preferences() = default;
  virtual bool hasKey(const std::string& key) const = 0;
  // The stored value, or `fallback` when the key is absent.
  virtual int getInt(const std::string& key, int fallback) const = 0;
  // Stored at once; a write that cannot be made is logged and retried at the next write.
  virtual void setInt(const std::string& key, int value) = 0;
};

// The app's persistent data directory and whole-file access inside it.
class Files {
 public:
  virtual ~Files() = default;
  virtual std::string persistentDataPath() const = 0;
  virtual char separator() const = 0;
  virtual bool exists(const std::string& path) const = 0;
  // The whole file, or nothing when it cannot be read. Files larger than `limit` bytes are
  // not read at all.
  virtual std::optional<std::vector<std::uint8_t>> read(const std::string& path,
                                                        std::size_t limit) const = 0;
  // Replaces the file atomically: a temporary file is written, flushed and renamed over the
  // old one, so a reader sees either the old bytes or the new ones. False on failure, with
  // the old file intact.
  virtual bool write(const std::string& path, const std::vector<std::uint8_t>& bytes) = 0;
  // Renames `from` to `to`, replacing `to`. False on failure.
  virtual bool move(const std::string& from, const std::string& to) = 0;
};

// A sound by name ("click", "correct", "stars"); the backend knows where its samples are.
struct AudioClip {
  std::string name;
  bool operator==(const AudioClip&) const = default;
};

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // Starts `clip` now at `volume` (0..1) on behalf of the source named `source`.
  virtual void play(const std::string& source, const AudioClip& clip, float volume) = 0;
};

// An audio source with a volume and a clip of its own, like a speaker in the scene.
class AudioSource {
 public:
  AudioSource(AudioOutput& output, std::string name, AudioClip clip = {})
      : output_(output), name_(std::move(name)), clip_(std::move(clip)) {}
  float volume = 1.0f;
  const std::string& name() const { return name_; }
  void play() { output_.play(name_, clip_, volume); }
  void playOneShot(const AudioClip& clip) { output_.play(name_, clip, volume); }

 private:
  AudioOutput& output_;
  std::string name_;
  AudioClip clip_;
};

// Uniform random integers.
class Random {
 public:
  virtual ~Random() = default;
  // Uniform in [min, max), the upper bound excluded; min when the range is empty.
  virtual int range(int min, int max) = 0;
};

// Odds and ends of the host system.
class System {
 public:
  virtual ~System() = default;
  virtual void setMultiTouch(bool enabled) = 0;
  virtual void openUrl(const std::string& url) = 0;
  virtual void log(const std::string& line) = 0;
  // True when running inside a development editor rather than on a device.
  virtual bool isEditor() const = 0;
  // Tells a screen reader something that happened (UTF-8), politely, after what it is
  // reading now. Hosts without a screen reader to tell drop it.
  virtual void announce(const std::string& /*utf8*/) {}
  // The player asked for less motion (the system's setting, --reduced-motion): what would
  // count or move shows its end at once.
  virtual bool reducedMotion() const { return false; }
};

// Loading a scene by build index; carried out at the end of the current frame.
class SceneLoader {
 public:
  virtual ~SceneLoader() = default;
  virtual void loadScene(int buildIndex) = 0;
};

}  // namespace platform
