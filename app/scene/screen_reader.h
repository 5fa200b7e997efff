// The game scene as a screen reader hears it: names for the controls that show no words, and
// the announcements of what happens in play (a level starts, a letter placed or revealed, a
// wrong row, a right answer, coins gained or paid).
#pragma once

#include <string>

#include "platform/engine.h"

class Game;

namespace scenes {

// "+N тыйын": what a screen reader is told when the player gains `gained` coins.
std::string coinsGainedAnnouncement(int gained);
// "−N тыйын": what it is told when the player pays `paid` coins (a hint's price).
std::string coinsPaidAnnouncement(int paid);

// Names the top bar's icon controls ("arrowBack", "openPauseCanvas") and the coin count
// ("coinIcon"), and keeps the sound button's name in step with the sound switch; announces,
// once per frame, what changed since the last frame.
void speakForGame(platform::Scene& scene, const Game& game, platform::System& system);

}  // namespace scenes
