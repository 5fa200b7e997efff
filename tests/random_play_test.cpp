// Random play: seeded sequences of taps, waits, ad events, focus changes and restarts on the
// headless backend, across the levels, with the board, the tags, the save file and the coins
// checked after every step. Each sequence plays in a child process, so that a crash or a
// sanitizer report (a handler reaching a destroyed widget, under AddressSanitizer) is a
// failure like a broken check; a failing sequence is shrunk to a short one and printed with
// its seed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/game/game.h"
#include "app/game/widgets.h"
#include "app/levels/words.h"
#include "app/scene/dialogs.h"
#include "app/scene/scenes.h"
#include "child_process.h"
#include "game_fixture.h"
#include "play_helpers.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

using game_fixture::GameRun;
using game_fixture::utf8;
using platform::SceneObject;

constexpr int kSequences = 400;
constexpr int kSteps = 200;

// The controls a player can reach on either scene, and how often each is tapped (the hint
// controls more often, so that hints and reveals happen in most sequences). A tap that cannot
// reach its control does nothing.
const char* const kControls[] = {
    "helpButton",
    "helpYesButton",
    "helpNoButton",
    "rewardedVideoButton",
    "RewardedYYerButton",
    "RewardedNoButton",
    "openPauseCanvas",
    "closePauseCanvas",
    "soundEnableButton",
    "startOver",
    "closeStartOverCanvas",
    "closeApp",
    "rateYes",
    "rateNo",
    "Insta",
    "followInsta",
    "closeInsta",
    "arrowBack",
    "play",
    "openShare",
    "ShareText",
    "Close",
};
const double kControlWeights[] = {5, 5, 2, 4, 4, 1, 1,   1, 1, 0.5, 0.5,
                                  2, 1, 1, 1, 1, 1, 0.5, 2, 1, 1,   1};
static_assert(std::size(kControls) == std::size(kControlWeights));

struct Control {
  std::string name;
  double weight;
};

// The controls above, then the opener and the closer of every dialog of the table that they
// do not name yet, at weight 1: a new dialog is played without a line here.
const std::vector<Control>& controls() {
  static const std::vector<Control> all = [] {
    std::vector<Control> out;
    for (std::size_t i = 0; i < std::size(kControls); ++i) {
      out.push_back({kControls[i], kControlWeights[i]});
    }
    for (const scenes::Dialog& dialog : scenes::gameDialogs()) {
      for (const char* name : {dialog.opener, dialog.closer}) {
        if (name == nullptr) continue;  // a dialog the game opens by itself
        const bool listed = std::any_of(out.begin(), out.end(),
                                        [name](const Control& c) { return c.name == name; });
        if (!listed) out.push_back({name, 1});
      }
    }
    return out;
  }();
  return all;
}
const double kWaits[] = {1.0 / 60, 0.1, 0.3, 0.6, 1.0, 2.1};
const char* const kAdEvents[] = {"interstitial loaded", "interstitial closed", "rewarded loaded",
                                 "rewarded closed",     "rewarded earned",     "initialised"};

enum class Kind { Letter, Slot, Solve, Next, Control, Wait, Ad, Focus, Restart, Hint };

struct Action {
  Kind kind;
  // letter 1..14, slot (taken modulo the slot count), control, wait, ad event, focus, hint
  int value;
};

std::string describe(const Action& a) {
  switch (a.kind) {
    case Kind::Letter: return "tap letter " + std::to_string(a.value);
    case Kind::Slot: return "tap slot #" + std::to_string(a.value) + " (modulo the slot count)";
    case Kind::Solve: return "spell the answer (take back placed letters, tap the right ones)";
    case Kind::Next: return "tap control NextButton";
    case Kind::Control: return "tap control " + controls()[static_cast<std::size_t>(a.value)].name;
    case Kind::Wait: return "wait " + std::to_string(kWaits[a.value]);
    case Kind::Ad: return std::string("ad ") + kAdEvents[a.value];
    case Kind::Focus: return a.value ? "focus true" : "focus false";
    case Kind::Restart: return "restart";
    case Kind::Hint:
      return a.value ? "watch an ad for a reveal (rewardedVideoButton, ad loaded, "
                       "RewardedYYerButton, reward earned, ad closed)"
                     : "buy a hint (helpButton, helpYesButton)";
  }
  return "?";
}

std::vector<Action> randomActions(std::mt19937_64& random, int count) {
  // Weights of the kinds, in the order of Kind.
  std::discrete_distribution<int> kind({28, 12, 6, 10, 10, 16, 8, 3, 2, 5});
  std::vector<double> weights;
  for (const Control& c : controls()) weights.push_back(c.weight);
  std::discrete_distribution<int> control(weights.begin(), weights.end());
  std::vector<Action> actions;
  for (int i = 0; i < count; ++i) {
    const auto k = static_cast<Kind>(kind(random));
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    int value = 0;
    switch (k) {
      case Kind::Letter: value = 1 + pick(14); break;
      case Kind::Slot: value = pick(9); break;
      case Kind::Control: value = control(random); break;
      case Kind::Wait: value = pick(static_cast<int>(std::size(kWaits))); break;
      case Kind::Ad: value = pick(static_cast<int>(std::size(kAdEvents))); break;
      case Kind::Focus: value = pick(2); break;
      case Kind::Hint: value = pick(2); break;
      default: break;
    }
    actions.push_back({k, value});
  }
  return actions;
}

// ---- Carrying out an action -------------------------------------------------------------------

void solve(GameRun& run, Game& game) {
  const Board& board = game.board();
  for (std::size_t j = 0; j < board.slots.size(); ++j) {
    if (!board.slots[j].revealed && !board.slots[j].letter.empty())
      run.tapSlot(static_cast<int>(j) + 1);
  }
  // Letters fill the first empty slot, so spelling in slot order puts each where it belongs.
  for (std::size_t j = 0; j < board.slots.size(); ++j) {
    if (!board.slots[j].letter.empty()) continue;
    const int k = run.buttonShowing(utf8(std::u16string(1, board.answer[j])));
    if (k == 0 || !run.tapLetter(k)) return;
  }
}

void perform(GameRun& run, const Action& a) {
  Game* game = scenes::gameOf(run.headless().scene());
  auto& ads = run.scriptedAds();
  switch (a.kind) {
    case Kind::Letter:
      if (game) run.tapLetter(a.value);
      break;
    case Kind::Slot:
      if (game && !game->board().slots.empty()) {
        run.tapSlot(1 + a.value % static_cast<int>(game->board().slots.size()));
      }
      break;
    case Kind::Solve:
      if (game) solve(run, *game);
      break;
    case Kind::Next: run.tap("NextButton"); break;
    case Kind::Control: run.tap(controls()[static_cast<std::size_t>(a.value)].name); break;
    case Kind::Wait: run.advance(kWaits[a.value]); break;
    case Kind::Ad: {
      auto* interstitial = ads.latestInterstitial();
      auto* rewarded = ads.latestRewarded();
      if (a.value == 0 && interstitial) interstitial->loaded = true;
      if (a.value == 1 && interstitial && interstitial->showing) interstitial->close();
      if (a.value == 2 && rewarded) rewarded->loaded = true;
      if (a.value == 3 && rewarded && rewarded->showing) rewarded->close();
      if (a.value == 4 && rewarded && rewarded->showing) rewarded->earn();
      if (a.value == 5) ads.completeInitialization();
      break;
    }
    case Kind::Focus: run.headless().engine().focus(a.value != 0); break;
    case Kind::Restart: run.relaunch(); break;
    case Kind::Hint:
      if (a.value == 0) {
        run.tap("helpButton");
        run.tap("helpYesButton");
      } else if (run.tap("rewardedVideoButton")) {
        if (auto* rewarded = ads.latestRewarded()) rewarded->loaded = true;
        run.tap("RewardedYYerButton");
        if (auto* rewarded = ads.latestRewarded(); rewarded && rewarded->showing) {
          rewarded->earn();
          rewarded->close();
        }
      }
      break;
  }
}

// ---- What must hold after every step ----------------------------------------------------------

std::string homeTag(std::size_t k) { return "b" + std::to_string(k + 1); }
std::string slotTag(std::size_t j) { return "t" + std::to_string(j + 1); }

// The board against the deal and the tag scheme: every slot is empty, holds a letter placed
// from a used-up button, or is revealed with its answer letter; every letter button is
// available with its dealt letter and home tag, used up (its letter in at most one slot, which
// names its home tag), or consumed by a hint (tagged with the one revealed slot that shows its
// letter).
std::string checkBoard(const Board& board) {
  std::ostringstream fault;
  const std::size_t n = board.slots.size();
  if (n != board.answer.size()) {
    fault << n << " slots for the answer " << utf8(board.answer);
    return fault.str();
  }
  std::vector<std::u16string> dealt;
  std::map<char16_t, int> spare;
  for (std::size_t k = 0; k < 14; ++k) {
    if (!board.b[k] || board.b[k]->size() != 1)
      return "btn" + std::to_string(k + 1) + " was dealt no single letter";
    dealt.push_back(*board.b[k]);
    ++spare[(*board.b[k])[0]];
  }
  for (char16_t c : board.answer) {
    if (--spare[c] < 0) return "the deal cannot spell " + utf8(board.answer);
  }

  std::map<std::string, int> slotsFrom;
  std::vector<int> consumedBy(n, 0);
  for (std::size_t j = 0; j < n; ++j) {
    const Slot& slot = board.slots[j];
    const std::string where = "slot " + std::to_string(j + 1) + ": ";
    const std::string from = slot.from.value_or("");
    const bool fromButton = from.size() > 1 && from[0] == 'b';
    if (slot.letter.empty()) {
      if (slot.revealed) return where + "revealed but empty";
      if (fromButton) return where + "empty but its letter came from " + from;
      continue;
    }
    if (fromButton) ++slotsFrom[from];
    if (slot.revealed) {
      if (slot.letter != std::u16string(1, board.answer[j]))
        return where + "revealed " + utf8(slot.letter);
      continue;
    }
    std::size_t k = 0;
    while (k < 14 && homeTag(k) != from) ++k;
    if (k == 14) return where + "holds " + utf8(slot.letter) + " from " + from;
    const LetterButton& source = board.buttons[k];
    if (!source.letter.empty() || board.tag[k] != from || slot.letter != dealt[k]) {
      return where + "holds " + utf8(slot.letter) + " from btn" + std::to_string(k + 1) +
             ", which shows \"" + utf8(source.letter) + "\" tagged " + board.tag[k];
    }
  }

  for (std::size_t k = 0; k < 14; ++k) {
    const LetterButton& button = board.buttons[k];
    const std::string& tag = board.tag[k];
    const std::string where = "btn" + std::to_string(k + 1) + ": ";
    if (!button.letter.empty()) {
      if (button.letter != dealt[k])
        return where + "shows " + utf8(button.letter) + ", dealt " + utf8(dealt[k]);
      if (tag != homeTag(k)) return where + "shows its letter but is tagged " + tag;
      if (slotsFrom.count(tag)) return where + "shows its letter and a slot holds it too";
      if (button.face != ButtonFace::Open) return where + "shows its letter but is not open";
      continue;
    }
    if (button.face == ButtonFace::Open) return where + "empty but open";
    if (tag == homeTag(k)) {
      if (button.face != ButtonFace::Used) return where + "given to a slot but keeps its home tag";
      if (slotsFrom[tag] != 1) {
        return where + "used up, and " + std::to_string(slotsFrom[tag]) + " slots name it";
      }
      continue;
    }
    std::size_t j = 0;
    while (j < n && slotTag(j) != tag) ++j;
    if (j == n) return where + "empty and tagged " + tag;
    if (++consumedBy[j] > 1) return where + "a second button consumed for " + tag;
    if (!board.slots[j].revealed || board.slots[j].letter != dealt[k]) {
      return where + "consumed for " + tag + ", which is not revealed with " + utf8(dealt[k]);
    }
  }
  return {};
}

// The widgets against the board: each letter button and slot shows what the board holds.
std::string checkDrawn(GameRun& run, const Game& g) {
  const Board& board = g.board();
  if (play::slotsOnScreen(run).size() != board.slots.size()) {
    return "the slot row does not match the board";
  }
  for (std::size_t k = 0; k < 14; ++k) {
    SceneObject& button = run.letterButton(static_cast<int>(k) + 1);
    const LetterButton& state = board.buttons[k];
    const bool takesTaps =
        state.face == ButtonFace::Open && !(g.modes().isHelpStarted && !state.letter.empty());
    if (game_widgets::letterOf(button) != state.letter || button.tag != board.tag[k] ||
        game_widgets::interactable(button) != takesTaps) {
      return "btn" + std::to_string(k + 1) + " shows \"" + utf8(game_widgets::letterOf(button)) +
             "\" tagged " + button.tag + ", the board \"" + utf8(state.letter) + "\" tagged " +
             board.tag[k];
    }
  }
  for (std::size_t j = 0; j < board.slots.size(); ++j) {
    SceneObject& slot = run.slot(static_cast<int>(j) + 1);
    const Slot& state = board.slots[j];
    if (slot.tag != slotTag(j) || slot.name != std::to_string(j)) {
      return "slot " + std::to_string(j + 1) + ": tag " + slot.tag + ", name " + slot.name;
    }
    if (game_widgets::letterOf(slot) != state.letter ||
        game_widgets::interactable(slot) == state.revealed ||
        (state.from && game_widgets::labelOf(slot).text->tag != *state.from)) {
      return "slot " + std::to_string(j + 1) + " shows \"" + utf8(game_widgets::letterOf(slot)) +
             "\", the board \"" + utf8(state.letter) + "\"";
    }
  }
  return {};
}

std::string check(GameRun& run) {
  Game* game = scenes::gameOf(run.headless().scene());
  if (game == nullptr) return {};  // the title scene: nothing of the game to check
  Game& g = *game;
  if (g.coins() < 0) return "coins went below 0: " + std::to_string(g.coins());
  if (run.prefs().getInt("coins", 0) != g.coins()) {
    return "stored coins " + std::to_string(run.prefs().getInt("coins", 0)) + ", game " +
           std::to_string(g.coins());
  }
  if (play::coinLabel(run) != std::to_string(g.coins())) {
    return "the coin label shows " + play::coinLabel(run) + ", the game holds " +
           std::to_string(g.coins());
  }
  const std::optional<Data> saved = run.loadSave();
  if (!saved) return "the save file does not load";
  const Data now = g.record();
  if (saved->level != now.level || saved->levelIndex != now.levelIndex ||
      saved->imagePosition != now.imagePosition || saved->instaFirstTime != now.instaFirstTime) {
    return "the save file holds level " + std::to_string(saved->level) + ", the game level " +
           std::to_string(g.progress().level()) +
           " (or another index, clue position or Instagram flag)";
  }
  // After the last level no board is built, and the letters of the save stay as they were.
  if (g.progress().level() > static_cast<int>(Words::answers.size())) return {};
  if (saved->b != now.b || saved->t != now.t) return "the save file holds another board";
  if (std::string fault = checkBoard(g.board()); !fault.empty()) return fault;
  return checkDrawn(run, g);
}

// ---- One sequence -----------------------------------------------------------------------------

struct Outcome {
  int failedStep = -2;     // -1: right after the launch
  int failedSequence = 0;  // of those played together; -1: one of them, not known which
  std::string fault;
  int steps = 0;
  int levelsReached = 0;
  int coinHints = 0;  // steps after which the coins were 50 fewer
  int reveals = 0;    // steps that entered reveal mode
  int finishes = 0;   // steps that brought up the finish panel
  bool failed() const { return failedStep != -2; }
  void add(const Outcome& o) {
    steps += o.steps;
    levelsReached += o.levelsReached;
    coinHints += o.coinHints;
    reveals += o.reveals;
    finishes += o.finishes;
  }
  // The numbers, in the order a child process sends them.
  std::array<int*, 7> numbers() {
    return {&failedStep, &failedSequence, &steps, &levelsReached, &coinHints, &reveals, &finishes};
  }
};

struct Sequence {
  std::uint64_t seed;
  int startLevel;  // 0-based; 0 is a fresh installation
  int coins;       // stored before the start on a saved level
  std::vector<Action> actions;
};

// Everything of a sequence follows from its seed: a third start on a fresh installation, the
// rest from a save on a level drawn from all of them, the last few levels more often so that
// the finish is reached.
Sequence sequenceFor(std::uint64_t seed) {
  std::mt19937_64 random(seed * 7919);
  Sequence s;
  s.seed = seed;
  const std::uint64_t where = seed % 3;
  s.startLevel = where == 0   ? 0
                 : where == 1 ? std::uniform_int_distribution<int>(1, 106)(random)
                              : std::uniform_int_distribution<int>(100, 106)(random);
  s.coins = std::uniform_int_distribution<int>(0, 300)(random);
  s.actions = randomActions(random, kSteps);
  return s;
}

// Where a child process has got to, in memory it shares with the test, so that it is known
// even when the child dies in the middle of a step.
struct Progress {
  int sequence;
  int step;
};
Progress* progress = nullptr;

Outcome play(const Sequence& s) {
  GameRun::Options options;
  options.seed = s.seed;
  if (s.startLevel > 0) {
    options.save = game_fixture::levelRecord(s.startLevel, {});
    options.prefs = {{"coins", s.coins}};
  }
  progress->step = -1;
  GameRun run(options);
  Outcome outcome;
  const int firstLevel = run.game().progress().level();
  int highest = firstLevel;
  for (int i = -1; i < static_cast<int>(s.actions.size()); ++i) {
    progress->step = i;
    const Game* before = scenes::gameOf(run.headless().scene());
    const int coins = before ? before->coins() : -1;
    const bool revealing = before && before->modes().isHelpStarted;
    const bool finished = before && before->finished();
    if (i >= 0) perform(run, s.actions[static_cast<std::size_t>(i)]);
    ++outcome.steps;
    if (const Game* g = scenes::gameOf(run.headless().scene()); g && g == before) {
      highest = std::max(highest, g->progress().level());
      outcome.coinHints += g->coins() == coins - rules::kHintPrice;
      outcome.reveals += g->modes().isHelpStarted && !revealing;
      outcome.finishes += g->finished() && !finished;
    }
    const std::string fault = check(run);
    if (!fault.empty()) {
      outcome.failedStep = i;
      outcome.fault = fault;
      break;
    }
  }
  outcome.levelsReached = highest - firstLevel + 1;
  return outcome;
}

// Plays `sequences` in a child process, one after the other until one fails, and returns
// their totals and the failure. A child that dies fails at the step it had reached. `quiet`
// drops the child's error output, where a sanitizer writes its report, while a failing
// sequence is shrunk and so replayed many times over.
Outcome playApart(const std::vector<Sequence>& sequences, bool quiet) {
  int messageIn = -1;
  const pid_t child = child_process::start(messageIn, [&](int messageOut) {
    if (quiet) ::dup2(::open("/dev/null", O_WRONLY), 2);
    Outcome total;
    for (std::size_t i = 0; i < sequences.size() && !total.failed(); ++i) {
      progress->sequence = static_cast<int>(i);
      const Outcome o = play(sequences[i]);
      total.add(o);
      total.failedStep = o.failedStep;
      total.failedSequence = static_cast<int>(i);
      total.fault = o.fault;
    }
#if defined(__SANITIZE_ADDRESS__)
    // The games of the sequences are gone: what they allocated must be freed. One check at
    // the end, as each takes a while; the test then finds the sequence that leaks.
    if (!total.failed() && __lsan_do_recoverable_leak_check() != 0) {
      total.failedStep = static_cast<int>(sequences.back().actions.size()) - 1;
      total.failedSequence = sequences.size() == 1 ? 0 : -1;
      total.fault = "memory leaked (the leak sanitizer's report is above)";
    }
#endif
    std::string message;
    for (const int* n : total.numbers()) {
      message.append(reinterpret_cast<const char*>(n), sizeof *n);
    }
    message += total.fault;
    const auto size = static_cast<ssize_t>(message.size());
    return ::write(messageOut, message.data(), message.size()) == size ? 0 : 3;
  });
  std::string message;
  char buffer[4096];
  for (ssize_t n; (n = ::read(messageIn, buffer, sizeof buffer)) > 0;) {
    message.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(messageIn);
  int status = 0;
  ::waitpid(child, &status, 0);
  Outcome o;
  const std::size_t numbersSize = o.numbers().size() * sizeof(int);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || message.size() < numbersSize) {
    o.failedStep = progress->step;
    o.failedSequence = progress->sequence;
    o.fault = WIFSIGNALED(status)
                  ? "the game died of signal " + std::to_string(WTERMSIG(status))
                  : "the game ended with status " + std::to_string(WEXITSTATUS(status)) +
                        " (a sanitizer's report, on the error output, says why)";
    return o;
  }
  const char* next = message.data();
  for (int* n : o.numbers()) {
    std::copy_n(next, sizeof *n, reinterpret_cast<char*>(n));
    next += sizeof *n;
  }
  o.fault = message.substr(numbersSize);
  return o;
}

// Removes ever smaller runs of actions while the sequence still fails.
Sequence shrink(Sequence s, Outcome& outcome) {
  s.actions.resize(static_cast<std::size_t>(outcome.failedStep + 1));
  for (std::size_t chunk = s.actions.size() / 2; chunk >= 1; chunk /= 2) {
    for (std::size_t at = 0; at + chunk <= s.actions.size();) {
      Sequence shorter = s;
      shorter.actions.erase(shorter.actions.begin() + static_cast<std::ptrdiff_t>(at),
                            shorter.actions.begin() + static_cast<std::ptrdiff_t>(at + chunk));
      const Outcome o = playApart({shorter}, true);
      if (o.failed()) {
        shorter.actions.resize(static_cast<std::size_t>(o.failedStep + 1));
        s = shorter;
        outcome = o;
      } else {
        at += chunk;
      }
    }
  }
  return s;
}

std::string report(const Sequence& s, const Outcome& o) {
  std::ostringstream out;
  out << "seed " << s.seed << " (sequenceFor(" << s.seed << ") rebuilds it), starting on level "
      << s.startLevel + 1 << " with " << (s.startLevel > 0 ? s.coins : 50) << " coins: " << o.fault
      << "\nafter these " << s.actions.size() << " steps of its " << kSteps << ":\n";
  for (const Action& a : s.actions) out << "  " << describe(a) << "\n";
  return out.str();
}

TEST(RandomPlay, BoardTagsSaveAndCoinsHoldAfterEveryStep) {
  void* shared =
      ::mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(shared, MAP_FAILED);
  progress = static_cast<Progress*>(shared);
  std::vector<Sequence> sequences;
  for (std::uint64_t seed = 1; seed <= kSequences; ++seed) sequences.push_back(sequenceFor(seed));
  Outcome total = playApart(sequences, false);
  // A fault of the whole run, such as a leak, is found by playing the sequences one by one.
  for (std::size_t i = 0; total.failedSequence < 0 && i < sequences.size(); ++i) {
    if (const Outcome alone = playApart({sequences[i]}, true); alone.failed()) {
      total = alone;
      total.failedSequence = static_cast<int>(i);
    }
  }
  if (total.failed() && total.failedSequence < 0) {
    ADD_FAILURE() << total.fault << ", but no sequence alone does it";
  } else if (total.failed()) {
    const Sequence shortest =
        shrink(sequences[static_cast<std::size_t>(total.failedSequence)], total);
    // Once more with the error output, for a sanitizer's report on the shortest sequence.
    const bool alone = playApart({shortest}, false).failed();
    ADD_FAILURE() << report(shortest, total)
                  << (alone ? "" : "(only after the sequences before it in the same process)\n");
  } else {
    std::printf(
        "[ random   ] %d sequences, %d steps checked, %d levels played, %d coin hints, "
        "%d reveals, %d finishes\n",
        kSequences, total.steps, total.levelsReached, total.coinHints, total.reveals,
        total.finishes);
  }
  ::munmap(shared, sizeof(Progress));
}

}  // namespace
