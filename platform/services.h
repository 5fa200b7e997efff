// The services the app reaches the outside world through, one small interface per
// capability. Each backend implements them; the headless versions record what happened.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// Integers by key that outlive the app (coins, rating counters, share flag).
class Preferences {
 public:
  virtual ~Preferences() = default;
  virtual bool hasKey(const std::string& key) const = 0;
  // The stored value, or `fallback` when the key is absent.
  virtual int getInt(const std::string& key, int fallback) const = 0;
  // Stored at once, all in one write: a step that changes several keys keeps all of them or
  // none. A write that cannot be made is logged and retried at the next change; values that
  // are already stored cost no write.
  virtual void setInts(const std::vector<std::pair<std::string, int>>& values) = 0;
  void setInt(const std::string& key, int value) { setInts({{key, value}}); }
};

// What a read of a file found.
struct FileRead {
  enum class Status {
    Read,        // `bytes` holds the whole file
    Absent,      // there is no file
    Unreadable,  // the file is there but could not be read: what it holds is not known
    NotAFile,    // a directory, a pipe or a device: nothing the game wrote
    TooLarge,    // over the limit: `bytes` holds its first `limit` bytes, or none
  };
  Status status = Status::Absent;
  std::vector<std::uint8_t> bytes;

  bool read() const { return status == Status::Read; }
};

// The app's persistent data directory and whole-file access inside it.
class Files {
 public:
  virtual ~Files() = default;
  virtual std::string persistentDataPath() const = 0;
  virtual char separator() const = 0;
  virtual bool exists(const std::string& path) const = 0;
  // The whole file, reading at most `limit` bytes of it. A file that could not be read is
  // left alone: no write replaces it until a later read of it succeeds.
  virtual FileRead read(const std::string& path, std::size_t limit) const = 0;
  // Replaces the file atomically: a temporary file is written, flushed and renamed over the
  // old one, so a reader sees either the old bytes or the new ones. False on failure, with
  // the old file intact.
  virtual bool write(const std::string& path, const std::vector<std::uint8_t>& bytes) = 0;
  // Renames `from` to `to`, which must not exist yet: a copy set aside never replaces an
  // earlier one. False on failure, `to` then untouched.
  virtual bool move(const std::string& from, const std::string& to) = 0;

  // Moves a file the game cannot use out of its way, to the first free name of `path`.bad,
  // `path`.bad2, `path`.bad3, ...; the name it took, or nothing when none could be taken.
  std::optional<std::string> setAside(const std::string& path) {
    for (int n = 1; n <= kCopiesKept; ++n) {
      const std::string copy = path + ".bad" + (n == 1 ? std::string() : std::to_string(n));
      if (move(path, copy)) return copy;
    }
    return std::nullopt;
  }

  // How many copies of one file are kept at most.
  static constexpr int kCopiesKept = 100;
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
