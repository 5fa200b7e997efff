// The board's moves and its conversion to and from the save record.
#include "app/game/board.h"

#include <algorithm>
#include <string>

#include "platform/text.h"

// Keeps a level's letters in two forms: what the buttons and slots show now, and the last deal in
// b with one tag per button, which is what a record stores. setHomeTags, startLevel and deal set a
// level up; place and takeBack then move letters between buttons and slots, matched by tag. reveal
// replaces a button's tag with the slot's, and boardFromRecord reads that tag to rebuild the hint.
// Placed letters are not recorded, so a loaded board has them back on their buttons.
std::string slotTag(std::size_t j) { return "t" + std::to_string(j + 1); }

void Board::setHomeTags() {
  for (std::size_t k = 0; k < kLetterButtons; ++k) tag[k] = "b" + std::to_string(k + 1);
}

void Board::startLevel(std::u16string_view word) {
  answer = std::u16string(word);
  slots.assign(answer.size(), Slot{});
}

// An empty letter marks a free button, so all are cleared first. The answer must fit in
// kLetterButtons letters, because a draw repeats until it hits a free button.
void Board::deal(platform::Random& random, std::u16string_view alphabet) {
  for (LetterButton& button : buttons) button.letter.clear();
  const int count = static_cast<int>(kLetterButtons);
  for (char16_t letter : answer) {
    for (;;) {
      auto& button = buttons[static_cast<std::size_t>(random.range(0, count))];
      if (button.letter.empty()) {
        button.letter = std::u16string(1, letter);
        break;
      }
    }
  }
  const int fillerLetters = static_cast<int>(alphabet.size()) - 1;
  for (std::size_t filler = answer.size(); filler < kLetterButtons; ++filler) {
    for (;;) {
      auto& button = buttons[static_cast<std::size_t>(random.range(0, count))];
      // Drawn before the check, so a taken button uses up a letter draw too; moving this inside
      // would change the deal that a given random sequence yields.
      const auto f = static_cast<std::size_t>(random.range(0, fillerLetters));
      if (button.letter.empty()) {
        button.letter = std::u16string(1, alphabet[f]);
        break;
      }
    }
  }
  for (std::size_t k = 0; k < kLetterButtons; ++k) b[k] = buttons[k].letter;
}

void Board::clear() {
  slots.clear();
  for (LetterButton& button : buttons) button.face = ButtonFace::Open;
}

void Board::place(std::size_t k) {
  for (Slot& slot : slots) {
    if (!slot.letter.empty()) continue;
    slot.letter = buttons[k].letter;
    slot.from = tag[k];
    slot.placedLook = true;
    // Must follow the copy into the slot. With no empty slot the loop ends before this, and the
    // button keeps its letter.
    buttons[k] = {u"", ButtonFace::Used};
    return;
  }
}

void Board::takeBack(std::size_t j) {
  Slot& slot = slots[j];
  for (std::size_t k = 0; k < kLetterButtons; ++k) {
    if (!slot.from || tag[k] != *slot.from || !buttons[k].letter.empty()) continue;
    buttons[k] = {slot.letter, ButtonFace::Open};
    slot.placedLook = false;
    slot.from = slotTag(j);
    slot.letter.clear();
    return;
  }
}

bool Board::takeAllBack() {
  bool any = false;
  for (std::size_t j = 0; j < slots.size(); ++j) {
    // A revealed slot may still hold an old source: if its letter came from b5 before the hint,
    // takeBack would move the hint's letter to button 5.
    if (slots[j].revealed || slots[j].letter.empty()) continue;
    takeBack(j);
    any = true;
  }
  return any;
}

bool Board::shuffle(platform::Random& random) {
  std::vector<std::size_t> open;
  for (std::size_t k = 0; k < kLetterButtons; ++k) {
    if (buttons[k].face == ButtonFace::Open && !buttons[k].letter.empty()) open.push_back(k);
  }
  if (open.size() < 2) return false;
  // Sattolo's draw: one cycle through all of them, so no letter stays on its button.
  for (std::size_t i = open.size() - 1; i > 0; --i) {
    // The upper bound is excluded, so i never swaps with itself. With A B C, drawing 0 then 0
    // gives C B A, then B C A.
    const auto other = static_cast<std::size_t>(random.range(0, static_cast<int>(i)));
    std::swap(buttons[open[i]].letter, buttons[open[other]].letter);
  }
  for (std::size_t k : open) b[k] = buttons[k].letter;
  return true;
}

bool Board::anyOpen() const {
  return std::any_of(slots.begin(), slots.end(), [](const Slot& slot) { return !slot.revealed; });
}

std::size_t Board::coinHintTarget(platform::Random& random) const {
  for (;;) {
    const auto j = static_cast<std::size_t>(random.range(0, static_cast<int>(slots.size())));
    if (!slots[j].revealed) return j;
  }
}

// The slot is revealed before the search, so it stays revealed even when the result is false.
bool Board::reveal(std::size_t j, Hint hint) {
  Slot& slot = slots[j];
  slot.letter = std::u16string(1, answer[j]);
  slot.revealed = true;
  if (hint == Hint::Reveal) slot.placedLook = false;
  // A letter placed here before stays where it was taken from: its button stays used up.
  for (std::size_t k = 0; k < kLetterButtons; ++k) {
    if (buttons[k].letter != slot.letter) continue;
    buttons[k] = {u"", hint == Hint::Coin ? ButtonFace::Used : ButtonFace::Given};
    tag[k] = slotTag(j);
    return true;
  }
  return false;
}

bool Board::full() const {
  // none_of is true for an empty row, so without the first test a cleared board would count as
  // full.
  return !slots.empty() && std::none_of(slots.begin(), slots.end(),
                                        [](const Slot& slot) { return slot.letter.empty(); });
}

std::u16string Board::word() const {
  std::u16string joined;
  // Empty slots add nothing: A, empty, C joins to AC, so positions hold only on a full row.
  for (const Slot& slot : slots) joined += slot.letter;
  return joined;
}

Data Board::record(const Progress& progress) const {
  Data data;
  data.level = progress.level();
  data.imagePosition = progress.imagePosition();
  data.levelIndex = progress.levelIndex;
  data.instaFirstTime = progress.instaFirstTime;
  for (std::size_t k = 0; k < kLetterButtons; ++k) {
    if (b[k]) data.b[k] = platform::toUtf8(*b[k]);
    // The game gives every button a tag: an empty one is a tag the save left null, written
    // back as it was read.
    if (!tag[k].empty()) data.t[k] = tag[k];
  }
  return data;
}

Board boardFromRecord(const Data& record, std::u16string_view answer) {
  Board board;
  board.startLevel(answer);
  for (std::size_t k = 0; k < kLetterButtons; ++k) {
    if (record.b[k]) board.b[k] = platform::fromUtf8(*record.b[k]);
    board.buttons[k].letter = board.b[k].value_or(u"");
    board.tag[k] = record.t[k].value_or("");
  }
  // A letter button carrying a slot's tag was consumed by a hint for that slot.
  for (std::size_t k = 0; k < kLetterButtons; ++k) {
    for (std::size_t j = 0; j < board.slots.size(); ++j) {
      // Tag t2 on a button fills slot 1 with answer[1]. A slot tag beyond the answer's length
      // matches nothing, and its button keeps its letter.
      if (board.tag[k] != slotTag(j)) continue;
      board.slots[j].letter = std::u16string(1, board.answer[j]);
      board.slots[j].revealed = true;
      board.buttons[k] = {u"", ButtonFace::Used};
    }
  }
  return board;
}

bool recordSpells(const Data& record, std::u16string_view answer) {
  std::u16string available;  // fourteen letters at most: a search beats a map
  for (const auto& letter : record.b) {
    if (!letter) continue;
    auto text = platform::fromUtf8(*letter);
    if (text && text->size() == 1) available += (*text)[0];
  }
  for (char16_t needed : answer) {
    const std::size_t at = available.find(needed);
    if (at == std::u16string::npos) return false;
    // Each letter counts once: NAXA cannot spell ANNA, as the second N finds only XA left.
    available.erase(at, 1);
  }
  return true;
}
