// The board of the level on screen as a plain value: the answer, the deal, the letter buttons'
// tags and faces, and the answer slots, with the moves that change it and its conversion to
// and from the save record. Game draws it onto the widgets; no widget holds board state.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/persistence/data.h"
#include "platform/services.h"

inline constexpr std::size_t kLetterButtons = 14;

// What a letter button shows besides its letter: open (takes taps; before the first deal and
// after a cleared board it may show nothing), used up by a tap or a coin hint, or given to a
// slot in reveal mode (which leaves the button's available look).
enum class ButtonFace { Open, Used, Given };

struct LetterButton {
  std::u16string letter;  // what it shows now: empty once its letter has left it
  ButtonFace face = ButtonFace::Open;
  bool operator==(const LetterButton&) const = default;
};

struct Slot {
  std::u16string letter;  // empty while the slot is empty
  // Where its letter came from: the tag of that letter button, or the slot's own tag once the
  // letter went back. Nothing until a letter was first placed here.
  std::optional<std::string> from;
  bool revealed = false;    // shows the answer's letter for good and takes no taps
  bool placedLook = false;  // drawn as holding a placed letter
  bool operator==(const Slot&) const = default;
};

// The two hints: the coin hint leaves the slot's look and uses the button up; reveal mode draws
// the slot plain and leaves the button its available look.
enum class Hint { Coin, Reveal };

// The player's progress: the level on screen (held once, as its catalogue row) and whether the
// Instagram bonus is still to be had. The save record also holds the two numbers derived here.
struct Progress {
  int levelIndex = 0;
  bool instaFirstTime = true;
  int level() const { return levelIndex + 1; }          // as the player counts
  int imagePosition() const { return 4 * levelIndex; }  // the level's first clue
};

struct Board {
  std::u16string answer;
  // b[k] is b(k+1): the letter dealt onto btn(k+1) by the last deal; nothing before the first.
  std::array<std::optional<std::u16string>, kLetterButtons> b;
  // tag[k] is tag(k+1): the tag of btn(k+1), "b(k+1)" in play, a slot tag once a hint used it.
  std::array<std::string, kLetterButtons> tag;
  std::array<LetterButton, kLetterButtons> buttons;
  std::vector<Slot> slots;

  // Gives every letter button its home tag.
  void setHomeTags();
  // Empty slots for `word`, one per letter; the letter buttons stay as they are.
  void startLevel(std::u16string_view word);
  // Deals the answer's letters onto uniformly chosen buttons, then fillers from `alphabet`
  // without its last letter, drawing the button and the letter on every try.
  void deal(platform::Random& random, std::u16string_view alphabet);
  // Slots gone, every letter button open again with whatever it shows.
  void clear();

  // Button k's letter into the first empty slot; the button is used up.
  void place(std::size_t k);
  // Slot j's letter back to the used-up button whose tag is where the letter came from.
  void takeBack(std::size_t j);
  // Every placed letter that a hint did not reveal back to its button, as taking each back.
  // False when no slot held one.
  bool takeAllBack();
  // The letters of the open buttons that show one change places, each moving to another of
  // them (the deal follows, so a record keeps the new order); used-up and given buttons stay.
  // False when fewer than two buttons could move.
  bool shuffle(platform::Random& random);
  bool anyOpen() const;  // a slot that takes taps: empty, or holding a placed letter
  // A uniformly drawn slot that takes taps; there must be one.
  std::size_t coinHintTarget(platform::Random& random) const;
  // Slot j shows the answer's letter and takes no more taps; the first button showing that
  // letter is consumed and takes slot j's tag. False when no button showed it.
  bool reveal(std::size_t j, Hint hint);

  bool full() const;            // every slot holds a letter, and there is at least one
  std::u16string word() const;  // the slot letters joined

  Data record(const Progress& progress) const;
};

// The slot tag of the 0-based slot position j: "t1" for the first slot.
std::string slotTag(std::size_t j);

// The board a save record holds for `answer`: its deal and tags, and every slot that a saved
// hint revealed (the letter button carrying that slot's tag is consumed).
Board boardFromRecord(const Data& record, std::u16string_view answer);
// Whether the record's letters can spell `answer`.
bool recordSpells(const Data& record, std::u16string_view answer);
