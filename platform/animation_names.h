// The animator parameters that the tree renderer plays. Setting one true on an object's
// animator starts its animation; the app names them only through these constants.
#pragma once

namespace platform::animation {

// A letter button's own parameter: the button pops in (it stays hidden until then).
inline constexpr const char* kButtonAppear = "startAnim";
// The same pop, for any other object that carries an animator.
inline constexpr const char* kAppear = "start";
// A dialog shrinks and fades away, within the 0.55 s before the app hides it.
inline constexpr const char* kClose = "exit";
// The object shakes sideways for a moment and the texts inside it flash the warning colour:
// "that was wrong". Played from the moment the parameter turns true; to play it again, set it
// false and true again.
inline constexpr const char* kShake = "shake";
// The object breathes gently, growing and shrinking a little, a few times from the moment the
// parameter turns true, then rests: it calls for the player's attention.
inline constexpr const char* kPulse = "pulse";

}  // namespace platform::animation
