// The first game's lesson: on level 1 of a first run, a line says what to find and what the
// two hints do, and a pointer marks the button of the answer's next letter until a right
// letter is placed. Both step aside while reveal mode's prompt shows: the line lies where the
// prompt does on an upright screen, and the letters are locked. It is given once: a player
// who leaves, or who played before the lesson existed, never sees it again.
#include "app/game/game.h"

namespace {
constexpr const char* kLessonGivenKey = "lessonGiven";
}  // namespace

void Game::startLesson(bool firstGame) {
  auto& prefs = services_.prefs;
  if (prefs.hasKey(kLessonGivenKey)) return;
  prefs.setInt(kLessonGivenKey, 1);
  if (firstGame && progress_.levelIndex == 0) lesson_ = {true, true};
}

void Game::drawLesson() {
  const Board& board = board_;
  // One right letter placed ends the pointer for good.
  for (std::size_t j = 0; j < board.slots.size() && lesson_.pointer; ++j) {
    const Slot& slot = board.slots[j];
    if (!slot.revealed && !slot.letter.empty() && slot.letter[0] == board.answer[j]) {
      lesson_.pointer = false;
    }
  }
  std::optional<std::size_t> target;
  if (lesson_.pointer && !modes_.isHelpStarted) {
    for (std::size_t j = 0; j < board.slots.size() && !target; ++j) {
      if (!board.slots[j].letter.empty()) continue;
      const std::u16string wanted(1, board.answer[j]);
      for (std::size_t k = 0; k < kLetterButtons && !target; ++k) {
        const LetterButton& button = board.buttons[k];
        if (button.face == ButtonFace::Open && button.letter == wanted) target = k;
      }
      break;  // the next letter is the first empty slot's
    }
  }
  w_.lesson->active = lesson_.shown && !modes_.isHelpStarted;
  for (std::size_t k = 0; k < kLetterButtons; ++k) w_.pointer[k]->active = target == k;
}
