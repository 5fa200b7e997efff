// The game scene's dialogs, one row each: the panel, the control that opens it, the control
// that closes it (which Escape and Back tap too), and what its card holds. The scene builds,
// binds and registers every dialog from its row; the driver and the tests enumerate the rows.
#pragma once

#include <vector>

#include "app/game/game_widgets.h"
#include "platform/callback.h"
#include "platform/widget.h"

class Game;

namespace scenes {

// What a dialog's content builds on: its card, the controller, the widgets Game draws on, and
// the way to put the dialog's closer on the card (named, captioned and bound by the row).
struct DialogCard {
  platform::SceneObject& card;
  Game& game;
  GameWidgets& widgets;
  platform::Callback<platform::SceneObject&(platform::Rect rect, platform::Color fill,
                                            float textSize)>
      closer;
};

struct Dialog {
  const char* panel;                            // the panel's name
  platform::SceneObject* GameWidgets::*widget;  // where Game finds the panel
  platform::Rect card;
  // The control that opens it and its handler; none for a dialog the game opens by itself.
  const char* opener;
  void (Game::*open)();
  // The control that closes it without acting, and its handler: Escape's and Back's way out.
  const char* closer;
  const char* closeCaption;
  void (Game::*close)();
  bool overFinish;  // lies above the win and finish panels, from which it is reached too
  void (*content)(DialogCard& card);  // the title, the body and the other controls
};

// Every dialog of the game scene, in the order they lie on screen, lowest first.
const std::vector<Dialog>& gameDialogs();

// The hidden, modal panel of `dialog` under `parent`: its card, its content and its closer,
// bound to the row's close handler. A scene fault (scene_fault.h) for a row without a way out: no
// closer or close handler, or content that puts no closer on the card.
platform::SceneObject& buildDialog(platform::SceneObject& parent, Game& game, GameWidgets& widgets,
                                   const Dialog& dialog);

}  // namespace scenes
