// Placing and drawing the notices about the files, and their taps and keys.
#include "platform/draw/notice_overlay.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/draw/focus_ring.h"
#include "platform/keyboard_focus.h"

namespace platform::draw {
namespace {

constexpr const char* kClose = "✕";
constexpr Color kCard{28, 24, 44, 242};
constexpr Color kInk{255, 255, 255, 255};
constexpr float kMargin = 24;  // from the screen's edges and from the controls
constexpr float kGap = 16;     // between two cards
constexpr float kPad = 16;     // inside a card
constexpr float kTextSize = 30;
constexpr float kLineHeight = kTextSize * 1.17f;
// DejaVu Sans Bold's average advance over the notices' Kyrgyz text is 0.66 of its size: the
// cards are sized for a little more, and the painter shrinks a text that still does not fit.
constexpr float kGlyphWidth = kTextSize * 0.7f;
constexpr float kCloseSize = 88;
constexpr float kNarrowest = 20 * kTextSize;  // a narrower space between the controls is not used

// The lines `utf8` takes wrapped at its spaces within `width`, by the average glyph width.
int linesFor(std::string_view utf8, float width) {
  const auto perLine = static_cast<std::size_t>(std::max(1.0f, std::floor(width / kGlyphWidth)));
  int lines = 1;
  std::size_t used = 0;  // characters on the line so far
  std::size_t word = 0;
  const auto endWord = [&] {
    if (word == 0) return;
    if (used > 0 && used + 1 + word > perLine) {
      ++lines;
      used = 0;
    }
    used += (used > 0 ? 1 : 0) + word;
    word = 0;
  };
  for (char c : utf8) {
    if (c == ' ') {
      endWord();
    } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      ++word;  // a character starts: not a UTF-8 continuation byte
    }
  }
  endWord();
  return lines;
}

Rect textBox(const NoticePlace& place) {
  const float x = place.card.x + kPad + 12;
  return {x, place.card.y + kPad, place.close.x - 12 - x, place.card.h - 2 * kPad};
}

void collectButtons(SceneObject& node, ScreenSize screen, std::vector<Rect>& out) {
  if (!node.active) return;
  if (node.button) {
    const Rect r = node.worldRect();
    if (r.w > 0 && r.y < screen.h / 4) out.push_back(r);
  }
  for (const auto& child : node.children()) collectButtons(*child, screen, out);
}

// The controls along the top edge of a scene: its shown buttons that start in the screen's top
// quarter, level with the topmost of them.
std::vector<Rect> topControls(SceneObject& root, ScreenSize screen) {
  std::vector<Rect> band;
  collectButtons(root, screen, band);
  if (band.empty()) return band;
  float firstBottom = band.front().y + band.front().h;
  for (const Rect& r : band) firstBottom = std::min(firstBottom, r.y + r.h);
  band.erase(std::remove_if(band.begin(), band.end(),
                            [firstBottom](const Rect& r) { return r.y >= firstBottom; }),
             band.end());
  return band;
}

// The index of `control` among `candidates`, or -1.
std::ptrdiff_t indexOf(const std::vector<FocusCandidate>& candidates, const SceneObject* control) {
  const auto it = std::find_if(candidates.begin(), candidates.end(),
                               [control](const FocusCandidate& c) { return c.control == control; });
  return it == candidates.end() ? -1 : it - candidates.begin();
}

// Whether `move` from the engine's focused control wraps round the scene's controls (or finds
// none): the keys then go to the notices, which stand before the first and after the last.
bool wrapsRound(Engine& engine, SceneObject& current, FocusMove move) {
  const auto candidates = focusCandidates(engine.scene().root());
  const SceneObject* next = moveFocus(candidates, &current, move);
  if (next == nullptr) return true;
  const std::ptrdiff_t from = indexOf(candidates, &current);
  const std::ptrdiff_t to = indexOf(candidates, next);
  return move == FocusMove::Next ? to <= from : to >= from;
}

}  // namespace

std::vector<NoticePlace> NoticeOverlay::places(Engine& engine) const {
  const ScreenSize screen = engine.screen();
  std::vector<NoticePlace> places;
  if (covers()) {
    places.push_back({StorageNotice::FolderInUse, {0, 0, screen.w, screen.h}, {}});
    return places;
  }
  if (board_.shown().empty()) return places;
  // Between the controls of the top edge, or below them where that space is too narrow.
  float left = kMargin, right = screen.w - kMargin, top = kMargin;
  const std::vector<Rect> row =
      engine.hasScene() ? topControls(engine.scene().root(), screen) : std::vector<Rect>{};
  if (!row.empty()) {
    float between = left, betweenRight = right, rowTop = screen.h, rowBottom = 0;
    for (const Rect& r : row) {
      if (r.x + r.w / 2 < screen.w / 2) {
        between = std::max(between, r.x + r.w + kMargin);
      } else {
        betweenRight = std::min(betweenRight, r.x - kMargin);
      }
      rowTop = std::min(rowTop, r.y);
      rowBottom = std::max(rowBottom, r.y + r.h);
    }
    if (betweenRight - between >= kNarrowest) {
      left = between;
      right = betweenRight;
      top = std::max(top, rowTop);
    } else {
      top = rowBottom + kMargin;
    }
  }
  float y = top;
  for (StorageNotice notice : board_.shown()) {
    NoticePlace place{notice, {left, y, right - left, 0}, {}};
    place.close = {right - kPad - kCloseSize, 0, kCloseSize, kCloseSize};
    const float lines = static_cast<float>(linesFor(noticeText(texts_, notice), textBox(place).w));
    place.card.h = std::max(kCloseSize, lines * kLineHeight) + 2 * kPad;
    place.close.y = y + (place.card.h - kCloseSize) / 2;
    places.push_back(place);
    y += place.card.h + kGap;
  }
  return places;
}

void NoticeOverlay::draw(Painter& painter, Engine& engine) const {
  const ScreenSize screen = engine.screen();
  for (const NoticePlace& place : places(engine)) {
    const std::string& text = noticeText(texts_, place.notice);
    if (place.close.w == 0) {
      painter.fill(place.card, {kCard.r, kCard.g, kCard.b, 255}, 0, false);
      painter.text(text, {kMargin * 2, screen.h / 2 - 150, screen.w - kMargin * 4, 300},
                   {40, kInk, true});
      continue;
    }
    painter.fill(place.card, kCard, 24, false);
    painter.text(text, textBox(place), {kTextSize, kInk, true});
    painter.text(kClose, place.close, {40, kInk, false});
    if (focused_ == place.notice) drawFocusRing(painter, place.close);
  }
}

void NoticeOverlay::route(Engine& engine, bool adCovers, std::vector<Input>& inputs) {
  if (focused_ && (!board_.shows(*focused_) || adCovers)) focused_.reset();
  if (board_.shown().empty()) return;
  const std::vector<NoticePlace> places = this->places(engine);
  std::vector<Input> kept;
  for (const Input& input : inputs) {
    switch (input.kind) {
      case Input::Kind::Down:
      case Input::Kind::Up: pointer(input, places, kept); break;
      case Input::Kind::Key:
        if (covers()) break;
        if (adCovers || !key(engine, input.key)) kept.push_back(input);
        break;
      default: kept.push_back(input); break;
    }
  }
  inputs = std::move(kept);
}

void NoticeOverlay::pointer(const Input& input, const std::vector<NoticePlace>& places,
                            std::vector<Input>& kept) {
  if (input.kind == Input::Kind::Down) focused_.reset();  // the pointer takes over from the keys
  const auto place = std::find_if(places.begin(), places.end(), [&input](const NoticePlace& p) {
    return p.card.contains(input.x, input.y);
  });
  if (place == places.end()) {
    kept.push_back(input);
    return;
  }
  // A release on a card ends a press begun on the game without tapping it.
  if (input.kind == Input::Kind::Up) {
    kept.push_back(Input::cancel(input.pointer));
    if (place->close.contains(input.x, input.y)) board_.hide(place->notice);
  }
}

bool NoticeOverlay::key(Engine& engine, const KeyPress& key) {
  using Kind = KeyPress::Kind;
  const std::vector<StorageNotice>& shown = board_.shown();
  if (!focused_) {
    if (!engine.hasScene()) return false;
    SceneObject* current = engine.focused();
    if (key.kind == Kind::Tab && (current == nullptr || wrapsRound(engine, *current, FocusMove::Next))) {
      focused_ = shown.front();
    } else if (key.kind == Kind::BackTab && current != nullptr &&
               wrapsRound(engine, *current, FocusMove::Previous)) {
      focused_ = shown.back();
    } else {
      return false;
    }
    engine.clearFocus();
    return true;
  }
  switch (key.kind) {
    case Kind::Enter:
    case Kind::Space:
    case Kind::Escape:
    case Kind::Back: {
      const StorageNotice closed = *focused_;
      focused_ = beside(closed, +1);
      if (!focused_) focused_ = beside(closed, -1);
      board_.hide(closed);
      return true;
    }
    case Kind::Tab:
    case Kind::BackTab:
      // Past the last (before the first) notice, the scene's first (last) control.
      focused_ = beside(*focused_, key.kind == Kind::Tab ? +1 : -1);
      if (focused_) return true;
      engine.clearFocus();
      return false;
    case Kind::Left:
    case Kind::Right:
    case Kind::Up:
    case Kind::Down:
      // The arrows move among the scene's controls, starting from none.
      focused_.reset();
      return false;
    default: return false;  // letters and Backspace play on
  }
}

std::optional<StorageNotice> NoticeOverlay::beside(StorageNotice notice, int step) const {
  const std::vector<StorageNotice>& shown = board_.shown();
  const auto at = std::find(shown.begin(), shown.end(), notice);
  if (at == shown.end()) return std::nullopt;
  const std::ptrdiff_t i = (at - shown.begin()) + step;
  if (i < 0 || i >= static_cast<std::ptrdiff_t>(shown.size())) return std::nullopt;
  return shown[static_cast<std::size_t>(i)];
}

}  // namespace platform::draw
