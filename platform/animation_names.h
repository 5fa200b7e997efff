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

}  // namespace platform::animation
