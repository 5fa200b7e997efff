// The game's rule numbers: prices, bonuses and the delays of its timelines. The texts that
// quote a number and the tests that depend on one take it from here.
#pragma once

namespace rules {

// ---- Coins ---------------------------------------------------------------------------------
inline constexpr int kStartingCoins = 50;    // a first run's coins, and the progress reset's
inline constexpr int kHintPrice = 50;        // the coin hint opens one letter for this
inline constexpr int kLevelBonus = 5;        // paid by the next button of a solved level
inline constexpr int kInstagramBonus = 200;  // once, for following the profile
inline constexpr int kShareBonus = 200;      // once, for sharing the game from the title screen

// ---- The rating prompt ---------------------------------------------------------------------
inline constexpr int kRatingPromptStart = 3;  // the start-up that asks, unless already rated

// ---- Timelines (seconds) -------------------------------------------------------------------
inline constexpr double kButtonAppearStep = 0.08;  // the letter buttons pop in this far apart
inline constexpr double kPopStep = 0.1;            // the win row's letters and the stars, apart
inline constexpr double kStarsDelay = 0.8;         // from the right answer to the first star
inline constexpr double kNextButtonDelay = 2.0;    // from the right answer to the next button
inline constexpr int kStars = 5;                   // the stars of a win
inline constexpr double kCloseDelay = 0.55;        // a dialog's closing animation, then hidden
inline constexpr double kCoinCountStep = 0.03;     // the coin counter moves once in this time
inline constexpr int kCoinCountSteps = 20;         // and reaches its new total in this many moves
inline constexpr double kCoinChangeShown = 1.5;    // the "+5" or "−50" beside it, then hidden

}  // namespace rules
