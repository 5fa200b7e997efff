// Accessible names and announcements of the game scene.
#include "app/scene/screen_reader.h"

#include <optional>
#include <utility>
#include <vector>

#include "app/game/game.h"
#include "app/scene/ui_strings.h"
#include "platform/text.h"

namespace scenes {
namespace {

// What changed since the last frame, told as one announcement so that none cuts another off.
class GameAnnouncer {
 public:
  GameAnnouncer(const Game& game, platform::System& system) : game_(game), system_(system) {}

  void frame() {
    std::string said;
    const auto add = [&said](const std::string& part) {
      said += said.empty() ? part : ". " + part;
    };
    // A progress reset may raise the coins to the starting coins; that is no gain.
    const int level = game_.progress().level();
    const bool reset = level < level_;
    if (coins_ && game_.coins() > *coins_ && !reset) {
      add(coinsGainedAnnouncement(game_.coins() - *coins_));
    }
    if (coins_ && game_.coins() < *coins_ && !reset) {
      add(coinsPaidAnnouncement(*coins_ - game_.coins()));
    }
    coins_ = game_.coins();
    const bool won = game_.won();
    // A win tells the whole answer; otherwise each letter placed or revealed on this level,
    // and a full row that is not the answer.
    if (level == level_ && !won) tellSlots(add);
    if (slots_ != game_.board().slots) slots_ = game_.board().slots;
    if (won && !won_)
      add(std::string(ui::kWinTitle) + " " + platform::toUtf8(game_.board().answer));
    won_ = won;
    if (level != level_ && !game_.finished()) {
      add(std::string(ui::kLevel) + " " + std::to_string(level));
    }
    if (game_.teaching() && !toldLesson_) add(ui::lesson());
    toldLesson_ = game_.teaching();
    level_ = level;
    if (!said.empty()) system_.announce(said);
  }

 private:
  template <class Add>
  void tellSlots(const Add& add) const {
    const Board& board = game_.board();
    if (board.slots.size() != slots_.size()) return;
    bool changed = false;
    for (std::size_t j = 0; j < board.slots.size(); ++j) {
      const Slot& now = board.slots[j];
      const Slot& was = slots_[j];
      if (now.letter.empty() || (now.letter == was.letter && now.revealed == was.revealed)) {
        continue;
      }
      changed = true;
      std::string told = platform::toUtf8(now.letter) + ", " + std::to_string(j + 1) + ui::kSlotPlace;
      if (now.revealed) told += std::string(" ") + ui::kOpened;
      add(told);
    }
    if (changed && board.full() && board.word() != board.answer) add(ui::kWrongRow);
  }

  const Game& game_;
  platform::System& system_;
  std::optional<int> coins_;  // none before the first frame: the starting coins are no gain
  bool won_ = false;
  std::vector<Slot> slots_;  // the board's slots as last told
  bool toldLesson_ = false;
  int level_ = 0;  // no level yet: the first frame tells the level on screen
};

void nameIfChanged(platform::SceneObject& object, const char* utf8) {
  std::u16string name = platform::u16(utf8);
  if (object.accessibleName != name) object.accessibleName = std::move(name);
}

}  // namespace

std::string coinsGainedAnnouncement(int gained) {
  return "+" + std::to_string(gained) + " " + ui::kCoinsGained;
}

std::string coinsPaidAnnouncement(int paid) {
  return "\u2212" + std::to_string(paid) + " " + ui::kCoinsGained;
}

void speakForGame(platform::Scene& scene, const Game& game, platform::System& system) {
  platform::SceneObject& root = scene.root();
  for (const auto& [object, name] : {std::pair{"arrowBack", ui::kBackName},
                                     {"openPauseCanvas", ui::kPauseTitle},
                                     {"coinIcon", ui::kCoinsName}}) {
    if (platform::SceneObject* found = root.find(object)) nameIfChanged(*found, name);
  }
  // The four clue words are heard as one group, introduced by its name.
  if (platform::SceneObject* clues = root.find("clues")) {
    clues->accessibleGroup = true;
    nameIfChanged(*clues, ui::kCluesName);
  }
  GameAnnouncer& announcer = scene.own<GameAnnouncer>(game, system);
  platform::SceneObject& sound = *root.find("soundEnableButton");
  scene.onFrame([&game, &announcer, &sound] {
    nameIfChanged(sound, game.modes().soundEnabled ? ui::kSoundOnName : ui::kSoundOffName);
    announcer.frame();
  });
}

}  // namespace scenes
