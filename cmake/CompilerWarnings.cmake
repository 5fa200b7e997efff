# Warnings as errors for every target of ours, carried by an INTERFACE target.
add_library(soz_warnings INTERFACE)
target_compile_options(soz_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
  -Wold-style-cast -Werror)
