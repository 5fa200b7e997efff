// The benchmarks' game run: a scene builder that swaps in memory storage, and play by taps.
#include "bench/bench_run.h"

#include <stdexcept>

#include "app/game/game.h"
#include "app/levels/words.h"
#include "app/scene/scenes.h"

namespace bench {

// Runs the real game scenes without a display for the benchmarks, on disk or on a map of files
// held in memory. The constructor's builder picks the storage each time a scene is built. Play
// then goes through taps: playLevel spells the answer by finding a button for each letter, then
// moves on to the next level.
platform::FileRead MemoryFiles::read(const std::string& path, std::size_t limit) const {
  using Status = platform::FileRead::Status;
  const auto found = files_.find(path);
  if (found == files_.end()) return {Status::Absent, {}};
  // A file of exactly limit bytes is still read; one byte more gives TooLarge.
  if (found->second.size() > limit) return {Status::TooLarge, {}};
  return {Status::Read, found->second};
}

bool MemoryFiles::write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  files_[path] = bytes;
  return true;
}

bool MemoryFiles::move(const std::string& from, const std::string& to) {
  const auto found = files_.find(from);
  // An existing target is never overwritten, so moving a file onto itself also fails.
  if (found == files_.end() || files_.count(to) != 0) return false;
  files_[to] = std::move(found->second);
  files_.erase(from);
  return true;
}

GameRun::GameRun(Storage storage) : storage_(storage) {
  headless_ = std::make_unique<platform::headless::Headless>(
      [this](int index, double now, platform::Services& backend) {
        if (storage_ == Storage::kDisk) return scenes::build(index, now, backend);
        // Each scene gets new preferences over the same memoryFiles_, so stored files outlast a
        // scene change.
        memoryPrefs_ = std::make_unique<platform::FilePreferences>(memoryFiles_, backend.system);
        services_ = std::make_unique<platform::Services>(platform::Services{
            *memoryPrefs_, memoryFiles_, backend.audio, backend.random, backend.system, backend.ads,
            backend.scenes, backend.android, backend.shareTarget});
        return scenes::build(index, now, *services_);
      },
      platform::headless::Headless::Options{});
}

Game& GameRun::game() {
  Game* game = scenes::gameOf(headless_->scene());
  // Throws when another scene is showing, so the play helpers below need a game scene first.
  if (game == nullptr) throw std::logic_error("no game scene on screen");
  return *game;
}

int GameRun::buttonShowing(char16_t letter) {
  const std::u16string wanted(1, letter);
  const Board& board = game().board();
  for (std::size_t k = 0; k < kLetterButtons; ++k) {
    const LetterButton& button = board.buttons[k];
    if (button.face == ButtonFace::Open && button.letter == wanted) return static_cast<int>(k);
  }
  return -1;
}

bool GameRun::spellAnswer() {
  // A copy, so the loop does not depend on the board while taps change it.
  const std::u16string answer = game().board().answer;
  for (char16_t letter : answer) {
    const int k = buttonShowing(letter);
    // Button names count from 1: index 0 is tapped as "btn1".
    if (k < 0 || !headless_->tap("btn" + std::to_string(k + 1))) return false;
  }
  return true;
}

bool GameRun::playLevel() {
  if (!spellAnswer()) return false;
  headless_->advance(2.0);
  return headless_->tap("NextButton");
}

bool GameRun::hasNextLevel() {
  // With 3 answers, level 2 gives true and level 3 gives false.
  return game().progress().level() < static_cast<int>(Words::answers.size());
}

}  // namespace bench
