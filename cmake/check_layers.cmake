# cmake -DROOT=DIR -P check_layers.cmake: fails when a C++ file under DIR includes across a
# layer. This check is how the build keeps the layers: every target includes the tree's files
# by their path from its root. The rules, for every #include (quoted or angled, written from
# the root or relative to the including file):
#   - nothing under platform/ includes app/: the platform layer knows no game;
#   - nothing includes a backend (platform/sdl, platform/web, platform/headless) but its own:
#     the game (app/) and the platform's shared code have none, reaching the outside world only
#     through the platform's interfaces; each backend's folder, and the program built on it
#     (desktop/ on sdl, browser/ on web, the driver in tools/ on headless), has its own; the
#     fuzz targets (fuzz/) have none, since they link only the readers they fuzz.
# The tests and the benchmarks link what they exercise and are not checked.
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

# The backend a checked file may include: that of its folder, or of the program it builds.
function(own_backend_of path out)
  backend_of(${path} found)
  if(path MATCHES "^desktop/")
    set(found sdl)
  elseif(path MATCHES "^browser/")
    set(found web)
  elseif(path MATCHES "^tools/")
    set(found headless)
  endif()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

set(globs)
foreach(folder app platform desktop browser tools fuzz)
  foreach(extension h hpp cpp cc)
    list(APPEND globs ${ROOT}/${folder}/*.${extension})
  endforeach()
endforeach()
file(GLOB_RECURSE sources RELATIVE ${ROOT} LIST_DIRECTORIES false ${globs})
list(SORT sources)

set(violations 0)
foreach(source ${sources})
  own_backend_of(${source} own)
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
    elseif(NOT theirs STREQUAL "" AND NOT theirs STREQUAL own)
      if(source MATCHES "^app/")
        set(why "the game may not include a backend (platform/${theirs})")
      elseif(source MATCHES "^platform/")
        set(why "platform code may include no backend but its own (platform/${theirs})")
      elseif(own STREQUAL "")
        set(why "a fuzz target may include no backend (platform/${theirs})")
      else()
        set(why "a program on platform/${own} may include no other backend (platform/${theirs})")
      endif()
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
