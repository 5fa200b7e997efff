# cmake -DCHECK=check_layers.cmake -DROOT=planted -P planted_test.cmake: the layer check run
# over a planted tree must fail, naming exactly the planted includes that cross a layer.
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${ROOT} -P ${CHECK}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
message(STATUS "the check said:\n${output}")
if(result EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with planted includes")
endif()
set(rejected
  "app/game/planted.cpp: includes platform/sdl/painter.h"
  "app/game/planted.cpp: includes platform/headless/headless.h"
  "app/game/planted.cpp: includes platform/web/browser.h"
  "platform/sdl/planted.cpp: includes app/game/game.h"
  "platform/sdl/planted.cpp: includes app/levels/words.h"
  "platform/sdl/planted.cpp: includes platform/headless/simulated_android.h"
  "fuzz/planted.cpp: includes platform/sdl/raster_cache.h"
  "desktop/planted.cpp: includes platform/headless/headless.h")
foreach(line ${rejected})
  string(FIND "${output}" "${line}:" at)
  if(at EQUAL -1)
    message(SEND_ERROR "not rejected: ${line}")
  endif()
endforeach()
string(REGEX MATCHALL "includes [^:]+:" named "${output}")
list(LENGTH named count)
list(LENGTH rejected expected)
if(NOT count EQUAL expected)
  message(SEND_ERROR "${count} includes rejected, ${expected} planted: an allowed one was rejected")
endif()
