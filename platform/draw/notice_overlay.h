// How the notices about the files look where the game draws them itself (the desktop), and
// how they take input. As the page shows them: dark cards at the top of the screen, each with
// its text wrapped within it and a close control, clear of the scene's controls along its top
// edge (between the leftmost and the rightmost of them, or below them where the space between
// is too narrow for a readable line). The notice that another window plays with the same
// folder covers the whole screen and takes every tap and key, since this window may not play.
// Drawn over the widget tree and the ads.
//
// The close controls take part in the keys' focus: they come first in the order of Tab, before
// the scene's controls, and Enter, Space or Escape on one closes its notice.
#pragma once

#include <optional>
#include <vector>

#include "platform/draw/painter.h"
#include "platform/engine.h"
#include "platform/frame_loop.h"
#include "platform/storage_notices.h"

namespace platform::draw {

struct NoticePlace {
  StorageNotice notice;
  Rect card;
  Rect close;  // empty for the notice that covers the screen
};

class NoticeOverlay {
 public:
  NoticeOverlay(NoticeBoard& board, const StorageNotices& texts) : board_(board), texts_(texts) {}

  // Where the board's notices lie over the scene on screen, oldest at the top.
  std::vector<NoticePlace> places(Engine& engine) const;

  // Takes from `inputs` what is the notices': a press on a card reaches nothing beneath it, and
  // a release on a close control closes its notice; the keys that move the focus onto a close
  // control, and those pressed while one has it. While the screen is covered, every press and
  // key is taken. While a full-screen ad covers the game (`adCovers`) the keys are the ad's.
  void route(Engine& engine, bool adCovers, std::vector<Input>& inputs);

  void draw(Painter& painter, Engine& engine) const;

  // The notice whose close control has the keys' focus, if any.
  std::optional<StorageNotice> focused() const { return focused_; }

 private:
  bool covers() const { return board_.shows(StorageNotice::FolderInUse); }
  void pointer(const Input& input, const std::vector<NoticePlace>& places,
               std::vector<Input>& kept);
  // True when the key was the notices'.
  bool key(Engine& engine, const KeyPress& key);
  // The neighbour of the focused notice in the board's order (`step` +1 or -1), if any.
  std::optional<StorageNotice> beside(StorageNotice notice, int step) const;

  NoticeBoard& board_;
  const StorageNotices& texts_;
  std::optional<StorageNotice> focused_;
};

}  // namespace platform::draw
