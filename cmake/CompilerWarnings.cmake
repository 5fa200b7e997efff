# The warnings of every target of ours, carried by an INTERFACE target. They are errors only
# where CMAKE_COMPILE_WARNING_AS_ERROR is on, in the developers' and CI's presets: a newer
# compiler's new warning must not break a player's or a packager's build.
add_library(soz_warnings INTERFACE)
target_compile_options(soz_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
  -Wold-style-cast)
