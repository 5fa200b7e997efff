# The browser build's code comes over the network on every first visit: outside Debug it is
# compiled for size and optimised across all its files at link time, which makes the wasm a
# sixth smaller than -O3 for under a millisecond more of the game's code a frame at CPU x4. The
# options ride on an INTERFACE target that soz_options carries to every target; they come
# after the build type's -O3 on each command line, and the last -O wins. LTO is the full one:
# the toolchain's library cache holds no ThinLTO builds of its system libraries.
# The C library's sine, cosine and rounding are the browser's own (JS_MATH): the compiled
# ones bring 6 KB of argument reduction, tables included, for a few animations' curves.
# Without exceptions the wasm and its glue carry no throwing and unwinding machinery; a scene
# built wrong, which the tests catch as an exception, stops the page (app/scene/scene_fault.h).
# The toolchain compiles -Os without inlining what is not declared inline, which leaves
# thousands of calls to one-line functions: the wasm optimiser after the link runs at -Oz,
# inlines every function of up to five instructions and repeats until nothing shrinks, 2.3 KB
# of brotli fewer than -Os alone (more inlining, or -finline-functions at compile time, grows it).
add_library(soz_browser_size INTERFACE)
if(EMSCRIPTEN)
  target_compile_options(soz_browser_size INTERFACE "$<$<NOT:$<CONFIG:Debug>>:-Os;-flto>" -fno-rtti
    -fno-exceptions)
  target_link_options(soz_browser_size INTERFACE
    "$<$<NOT:$<CONFIG:Debug>>:-Oz;-flto;-sBINARYEN_EXTRA_PASSES=--always-inline-max-function-size=5,--converge>"
    -sJS_MATH)
endif()
target_link_libraries(soz_options INTERFACE soz_browser_size)
