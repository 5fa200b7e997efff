# The warnings of every target of ours, carried by an INTERFACE target. They are errors only
# where CMAKE_COMPILE_WARNING_AS_ERROR is on, in the developers' and CI's presets: a newer
# compiler's new warning must not break a player's or a packager's build.
add_library(soz_warnings INTERFACE)
target_compile_options(soz_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
  -Wold-style-cast -Wconversion)
# clang's -Wconversion also takes in sign conversions, which g++'s leaves out in C++: both
# compilers hold the code to the same rule, narrowing that can lose a value.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  target_compile_options(soz_warnings INTERFACE -Wno-sign-conversion)
endif()
