// The game scene on the headless backend, as the benchmarks drive it: launched on a fresh
// install, played by taps. Its files and preferences are either on disk, as the game has
// them, or in memory, to time the game's own work without the disk.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/game/game.h"
#include "platform/file_preferences.h"
#include "platform/headless/headless.h"

namespace bench {

enum class Storage { kDisk, kMemory };

// Whole files in a map: atomic by construction, no system calls.
class MemoryFiles : public platform::Files {
 public:
  std::string persistentDataPath() const override { return "/memory"; }
  char separator() const override { return '/'; }
  bool exists(const std::string& path) const override { return files_.count(path) != 0; }
  platform::FileRead read(const std::string& path, std::size_t limit) const override;
  bool write(const std::string& path, const std::vector<std::uint8_t>& bytes) override;
  bool move(const std::string& from, const std::string& to) override;

 private:
  std::map<std::string, std::vector<std::uint8_t>> files_;
};

class GameRun {
 public:
  explicit GameRun(Storage storage);
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  platform::headless::Headless& headless() { return *headless_; }
  Game& game();

  // Taps the letters of the current answer, each on the first available button showing it.
  bool spellAnswer();
  // Spells the answer, lets the win sequence run until the next button shows, taps it.
  bool playLevel();
  // True while another level can be played (the last one has not been reached).
  bool hasNextLevel();

 private:
  int buttonShowing(char16_t letter);

  Storage storage_;
  // Used instead of the backend's own files and preferences when the storage is in memory.
  MemoryFiles memoryFiles_;
  std::unique_ptr<platform::FilePreferences> memoryPrefs_;
  std::unique_ptr<platform::Services> services_;
  std::unique_ptr<platform::headless::Headless> headless_;
};

}  // namespace bench
