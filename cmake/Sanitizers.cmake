# AddressSanitizer + UndefinedBehaviorSanitizer, switched on by the asan-ubsan preset.
option(SOZ_SANITIZE "Build with ASan and UBSan" OFF)
add_library(soz_sanitizers INTERFACE)
if(SOZ_SANITIZE)
  target_compile_options(soz_sanitizers INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(soz_sanitizers INTERFACE -fsanitize=address,undefined)
endif()

# Everything we build links this one target.
add_library(soz_options INTERFACE)
target_link_libraries(soz_options INTERFACE soz_warnings soz_sanitizers)
