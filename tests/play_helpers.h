// Helpers for the play stories: the virtual clock counted from a tap, board snapshots, the win
// rows, the sounds and log lines a story produced, and prepared boards for a save file.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/game/rules.h"
#include "app/levels/words.h"
#include "game_fixture.h"

namespace play {

using game_fixture::GameRun;
using game_fixture::utf8;
using platform::SceneObject;

inline constexpr const char* kAvailable = "Sprites/buttonBackground1";
inline constexpr const char* kUsedUp = "Sprites/emptyButton";
inline constexpr const char* kPlaced = "Sprites/buttonBackground";
inline constexpr const char* kPlainSlot = "Sprites/newTex";

// The letters of a word as one-letter UTF-8 strings.
inline std::vector<std::string> lettersOf(std::u16string_view word) {
  std::vector<std::string> out;
  for (char16_t c : word) out.push_back(utf8(std::u16string(1, c)));
  return out;
}

inline std::string answerOf(int levelIndex) {
  return utf8(Words::answers[static_cast<std::size_t>(levelIndex)]);
}

// ---- Widgets ---------------------------------------------------------------------------------

// The sprite of the first image on the widget or in its children.
inline std::string spriteOf(SceneObject& widget) {
  SceneObject* holder = widget.findImage();
  return holder ? holder->image->sprite.path : std::string();
}

// The tag carried by a slot's (or button's) text label, not by the widget itself.
inline std::string labelTag(SceneObject& widget) {
  SceneObject* label = widget.findText();
  return label ? label->text->tag : std::string();
}

inline bool interactable(SceneObject& widget) { return game_widgets::interactable(widget); }

inline bool shown(GameRun& run, const std::string& name) {
  return run.widget(name).activeInHierarchy();
}

inline bool animatorStarted(SceneObject& widget, const char* parameter) {
  platform::Animator* animator = widget.findAnimator();
  return animator != nullptr && animator->getBool(parameter);
}

// The live children of a panel, in order (destroyed widgets leave the tree at once).
inline std::vector<SceneObject*> childrenOf(SceneObject& panel) {
  std::vector<SceneObject*> out;
  for (const auto& child : panel.children()) out.push_back(child.get());
  return out;
}

inline std::vector<SceneObject*> correctWordRow(GameRun& run) {
  return childrenOf(run.widget("correctWordPanel"));
}
inline std::vector<SceneObject*> starsOnScreen(GameRun& run) {
  return childrenOf(run.widget("starsPanel"));
}
inline std::vector<SceneObject*> slotsOnScreen(GameRun& run) {
  return childrenOf(run.widget("newTextPanel"));
}

inline std::vector<std::string> clues(GameRun& run) {
  std::vector<std::string> out;
  for (int c = 1; c <= 4; ++c)
    out.push_back(game_fixture::textOf(run.widget("t" + std::to_string(c))));
  return out;
}

inline std::vector<std::string> cluesOf(int levelIndex) {
  std::vector<std::string> out;
  for (std::size_t c = 0; c < 4; ++c) {
    out.push_back(utf8(Words::variants[4 * static_cast<std::size_t>(levelIndex) + c]));
  }
  return out;
}

// ---- A snapshot of the board ------------------------------------------------------------------

struct WidgetState {
  std::string text;
  std::string tag;       // the widget's own tag
  std::string labelTag;  // its label's tag
  std::string sprite;
  bool interactable = false;
  bool operator==(const WidgetState&) const = default;
};

inline WidgetState stateOf(SceneObject& widget) {
  return {game_fixture::textOf(widget), widget.tag, labelTag(widget), spriteOf(widget),
          interactable(widget)};
}

inline std::ostream& operator<<(std::ostream& out, const WidgetState& w) {
  return out << "{\"" << w.text << "\" tag=" << w.tag << " label=" << w.labelTag << " " << w.sprite
             << (w.interactable ? " on" : " off") << "}";
}

struct DrawnBoard {
  std::vector<WidgetState> slots;
  std::vector<WidgetState> letters;
  bool operator==(const DrawnBoard&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const DrawnBoard& board) {
  out << "slots:";
  for (const auto& s : board.slots) out << " " << s;
  out << "\nletters:";
  for (const auto& l : board.letters) out << " " << l;
  return out;
}

inline DrawnBoard boardOf(GameRun& run) {
  DrawnBoard board;
  for (SceneObject* slot : slotsOnScreen(run)) board.slots.push_back(stateOf(*slot));
  for (int k = 1; k <= 14; ++k) board.letters.push_back(stateOf(run.letterButton(k)));
  return board;
}

// The slot texts joined, empty slots as "_".
inline std::string row(GameRun& run) {
  std::string out;
  for (SceneObject* slot : slotsOnScreen(run)) {
    const std::string text = game_fixture::textOf(*slot);
    out += text.empty() ? "_" : text;
  }
  return out;
}

// ---- What a story produced ------------------------------------------------------------------

inline int countLog(GameRun& run, std::string_view line) {
  const auto& log = run.log();
  return static_cast<int>(std::count(log.begin(), log.end(), std::string(line)));
}

// Sounds played on a source ("button" for clicks, "game" for the win sounds).
inline int played(GameRun& run, std::string_view source, std::string_view clip) {
  int count = 0;
  for (const auto& p : run.headless().audio().played) {
    if (p.source == source && p.clip == clip) ++count;
  }
  return count;
}
inline int clicks(GameRun& run) { return played(run, "button", "click"); }

inline int savesWritten(GameRun& run) {
  int count = 0;
  for (const auto& write : run.files().writes) {
    if (write.path == run.savePath()) ++count;
  }
  return count;
}

inline int prefCoins(GameRun& run) { return run.prefs().getInt("coins", -1); }
inline std::string coinLabel(GameRun& run) { return game_fixture::textOf(run.widget("coinsText")); }
inline std::string levelLabel(GameRun& run) {
  return game_fixture::textOf(run.widget("levelText"));
}

// ---- Time -----------------------------------------------------------------------------------

// The virtual clock counted from the moment it is made (take it right after a tap: the
// delayed steps that tap starts count from the same moment). The headless clock moves in
// whole frames, so "just before" is the last frame before the boundary.
class Since {
 public:
  explicit Since(GameRun& run) : run_(run), start_(run.now()) {}

  // Advances to the first frame at or after `seconds`.
  void at(double seconds) {
    while (run_.now() < start_ + seconds - kMargin) run_.frame();
  }
  // Advances to the last frame before `seconds`.
  void justBefore(double seconds) {
    const double step = run_.headless().frameStep();
    while (run_.now() + step < start_ + seconds - kMargin) run_.frame();
  }
  double elapsed() const { return run_.now() - start_; }

 private:
  static constexpr double kMargin = 1e-9;
  GameRun& run_;
  double start_;
};

// ---- Playing ----------------------------------------------------------------------------------

// Spells the current answer by taps, each letter on the first available button showing it.
inline bool solve(GameRun& run) { return run.spell(run.game().board().answer); }

// Solves the level, waits for the next button and taps it.
inline bool solveAndAdvance(GameRun& run) {
  if (!solve(run)) return false;
  run.advance(2.0);
  return run.tap("NextButton");
}

// ---- Prepared save files --------------------------------------------------------------------

// A record for level `levelIndex` + 1 whose buttons hold `letters` (UTF-8, one per button,
// btn1 first; the rest empty) and the tags in `tags` (button number -> tag) over home tags.
inline Data boardRecord(int levelIndex, const std::vector<std::string>& letters,
                        const std::map<int, std::string>& tags = {}) {
  Data data = game_fixture::levelRecord(levelIndex, letters);
  for (const auto& [button, tag] : tags) data.t[static_cast<std::size_t>(button) - 1] = tag;
  return data;
}

// A record for the level whose buttons hold its answer first, then fillers from `fillers`.
inline Data answerFirstRecord(int levelIndex, std::string_view fillers = "ФФФФФФФФФФФФФФ") {
  std::vector<std::string> letters =
      lettersOf(Words::answers[static_cast<std::size_t>(levelIndex)]);
  const std::vector<std::string> extra = lettersOf(platform::u16(fillers));
  for (std::size_t i = 0; letters.size() < 14 && i < extra.size(); ++i) letters.push_back(extra[i]);
  return game_fixture::levelRecord(levelIndex, letters);
}

// A launch on `record` with these preferences: by default the coins of one coin hint.
inline GameRun::Options withSave(const Data& record, std::map<std::string, int> prefs = {
                                                         {"coins", rules::kHintPrice}}) {
  GameRun::Options options;
  options.save = record;
  options.prefs = std::move(prefs);
  return options;
}

}  // namespace play
