// How the notices about the files look where the game draws them itself (the desktop): each
// a dark card across the top of the screen with its text and a close control, as the page
// shows them; the notice that another window plays with the same folder covers the whole
// screen and takes every tap, since this window may not play. Drawn over the widget tree and
// the ads.
#pragma once

#include <vector>

#include "platform/draw/painter.h"
#include "platform/frame_loop.h"
#include "platform/storage_notices.h"

namespace platform::draw {

struct NoticePlace {
  StorageNotice notice;
  Rect card;
  Rect close;  // empty for the notice that covers the screen
};

// Where the board's notices lie on a logical screen of that size, oldest at the top.
std::vector<NoticePlace> noticePlaces(const NoticeBoard& board, ScreenSize screen);

void drawNotices(Painter& painter, const NoticeBoard& board, const StorageNotices& texts,
                 ScreenSize screen);

// Takes from `inputs` what lands on a notice: a press on a card reaches nothing beneath it,
// and a release on a close control closes its notice. While the screen is covered, every
// press and key is taken.
void routeToNotices(NoticeBoard& board, ScreenSize screen, std::vector<Input>& inputs);

}  // namespace platform::draw
