// Drawing the notices about the files, and their taps.
#include "platform/draw/notice_overlay.h"


namespace platform::draw {
namespace {

constexpr const char* kClose = "✕";
constexpr Color kCard{28, 24, 44, 242};
constexpr Color kInk{255, 255, 255, 255};
constexpr float kMargin = 24;
constexpr float kCardHeight = 132;
constexpr float kGap = 16;
constexpr float kCloseSize = 96;

bool covers(const NoticeBoard& board) { return board.shows(StorageNotice::FolderInUse); }

}  // namespace

std::vector<NoticePlace> noticePlaces(const NoticeBoard& board, ScreenSize screen) {
  std::vector<NoticePlace> places;
  if (covers(board)) {
    places.push_back({StorageNotice::FolderInUse, {0, 0, screen.w, screen.h}, {}});
    return places;
  }
  float y = kMargin;
  for (StorageNotice notice : board.shown()) {
    const Rect card{kMargin, y, screen.w - 2 * kMargin, kCardHeight};
    const Rect close{card.x + card.w - kCloseSize - 18, card.y + (card.h - kCloseSize) / 2,
                     kCloseSize, kCloseSize};
    places.push_back({notice, card, close});
    y += kCardHeight + kGap;
  }
  return places;
}

void drawNotices(Painter& painter, const NoticeBoard& board, const StorageNotices& texts,
                 ScreenSize screen) {
  for (const NoticePlace& place : noticePlaces(board, screen)) {
    const std::string& text = noticeText(texts, place.notice);
    if (place.close.w == 0) {
      painter.fill(place.card, {kCard.r, kCard.g, kCard.b, 255}, 0, false);
      painter.text(text, {kMargin * 2, screen.h / 2 - 150, screen.w - kMargin * 4, 300},
                   {40, kInk, true});
      continue;
    }
    painter.fill(place.card, kCard, 24, false);
    painter.text(text, {place.card.x + 28, place.card.y + 12, place.close.x - place.card.x - 40,
                        place.card.h - 24},
                 {30, kInk, true});
    painter.text(kClose, place.close, {40, kInk, false});
  }
}

void routeToNotices(NoticeBoard& board, ScreenSize screen, std::vector<Input>& inputs) {
  if (board.shown().empty()) return;
  const std::vector<NoticePlace> places = noticePlaces(board, screen);
  const auto placeAt = [&](const Input& input) -> const NoticePlace* {
    for (const NoticePlace& place : places) {
      if (place.card.contains(input.x, input.y)) return &place;
    }
    return nullptr;
  };
  std::vector<Input> kept;
  for (const Input& input : inputs) {
    const bool pointer = input.kind == Input::Kind::Down || input.kind == Input::Kind::Up;
    const NoticePlace* place = pointer ? placeAt(input) : nullptr;
    if (covers(board) && input.kind == Input::Kind::Key) continue;
    if (place == nullptr) {
      kept.push_back(input);
      continue;
    }
    // A release on a card ends a press begun on the game without tapping it.
    if (input.kind == Input::Kind::Up) {
      kept.push_back(Input::cancel(input.pointer));
      if (place->close.contains(input.x, input.y)) board.hide(place->notice);
    }
  }
  inputs = std::move(kept);
}

}  // namespace platform::draw
