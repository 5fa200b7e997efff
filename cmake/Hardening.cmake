# The hardening Debian builds its packages with (dpkg-buildflags' hardening=+all: stack
# protector, FORTIFY_SOURCE, a position-independent executable, full RELRO with immediate
# binding, format-string errors), and the stack-clash and (on x86) control-flow protection
# that hardening-check also looks for, for every native target through soz_options. FORTIFY needs
# an optimised build; a sanitizer build checks memory its own way and does without all of it.
add_library(soz_hardening INTERFACE)
if(NOT EMSCRIPTEN AND NOT SOZ_SANITIZE)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  include(CheckPIESupported)
  check_pie_supported()
  target_compile_options(soz_hardening INTERFACE -fstack-protector-strong -fstack-clash-protection
    -Wformat -Werror=format-security
    "$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|i.86)$")
    target_compile_options(soz_hardening INTERFACE -fcf-protection)
  endif()
  target_link_options(soz_hardening INTERFACE -Wl,-z,relro -Wl,-z,now)
endif()
target_link_libraries(soz_options INTERFACE soz_hardening)
