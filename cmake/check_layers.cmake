# cmake -DROOT=DIR -P check_layers.cmake: fails when a C++ file under DIR includes across a
# layer. The rules, for every #include (quoted or angled, written from the root or relative
# to the including file):
#   - nothing under platform/ includes app/: the platform layer knows no game;
#   - nothing under app/ includes a backend (platform/sdl, platform/web, platform/headless):
#     the game reaches the outside world only through the platform's interfaces;
#   - nothing under platform/ includes a backend other than its own: the shared platform
#     code is the same for every backend, and no backend leans on another.
if(NOT DEFINED ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=DIR -P check_layers.cmake")
endif()
get_filename_component(ROOT "${ROOT}" ABSOLUTE)
set(backends sdl web headless)

# The backend a root-relative path lies in, or "" for none.
function(backend_of path out)
  set(found "")
  foreach(backend ${backends})
    if(path MATCHES "^platform/${backend}/")
      set(found ${backend})
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE ${ROOT} LIST_DIRECTORIES false
  ${ROOT}/app/*.h ${ROOT}/app/*.hpp ${ROOT}/app/*.cpp ${ROOT}/app/*.cc
  ${ROOT}/platform/*.h ${ROOT}/platform/*.hpp ${ROOT}/platform/*.cpp ${ROOT}/platform/*.cc)
list(SORT sources)

set(violations 0)
foreach(source ${sources})
  backend_of(${source} own)
  get_filename_component(dir ${ROOT}/${source} DIRECTORY)
  file(STRINGS ${ROOT}/${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*" "\\1" included "${line}")
    # A path written relative to the including file ("../app/...") is judged by where it leads.
    if(included MATCHES "^\\.\\.?/")
      get_filename_component(target ${dir}/${included} ABSOLUTE)
      file(RELATIVE_PATH included ${ROOT} ${target})
    endif()
    backend_of(${included} theirs)
    set(why "")
    if(source MATCHES "^platform/" AND included MATCHES "^app/")
      set(why "the platform layer may not include the game (app/)")
    elseif(source MATCHES "^app/" AND NOT theirs STREQUAL "")
      set(why "the game may not include a backend (platform/${theirs})")
    elseif(source MATCHES "^platform/" AND NOT theirs STREQUAL "" AND NOT theirs STREQUAL own)
      set(why "platform code may include no backend but its own (platform/${theirs})")
    endif()
    if(why)
      message(NOTICE "${source}: includes ${included}: ${why}")
      math(EXPR violations "${violations} + 1")
    endif()
  endforeach()
endforeach()

if(violations GREATER 0)
  message(FATAL_ERROR "${violations} include(s) across a layer")
endif()
list(LENGTH sources checked)
message(STATUS "layers: ${checked} files, no include across a layer")
