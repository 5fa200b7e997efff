# Lays out dist/ around the built soz.js and soz.wasm: copies the page's files, the fonts, the
# sprites and the sounds, writes the page with its one script (its asset list, its scripts and
# the game's glue) inline and its content security policy, the headers a host should send with
# the site (HEADERS, outside the site), and the service worker with the list of files to keep
# offline, each with its integrity hash, and a cache name of the version that changes with any
# of them. precompress.mjs runs after it.
# Run with -DSOURCE=platform/web/page -DDIST=dist/ -DGAME=<dir of the linked soz.js and soz.wasm>
# -DFONTS=<dir of the WOFF2 fonts>
# -DSPRITES=assets/Sprites -DICON=assets/icon.svg -DSOUNDS=<dir of NAME.wav and NAME.opus, or
# empty> -DVERSION=<the project's version> -DHEADERS=<the _headers file to write>
# -DFIRST_SCREEN=<the title screen's characters, browser/first_screen_characters.txt>
# -DNODE=<node>.
cmake_minimum_required(VERSION 3.25)  # this script's policies, as the project's
foreach(file manifest.webmanifest icon-maskable.svg)
  configure_file(${SOURCE}/${file} ${DIST}/${file} COPYONLY)
endforeach()
configure_file(${ICON} ${DIST}/icon.svg COPYONLY)
configure_file(${GAME}/soz.wasm ${DIST}/soz.wasm COPYONLY)
# The previous layout's compressed copies and headers (which no longer live in the site).
file(GLOB_RECURSE stale ${DIST}/*.br ${DIST}/*.gz)
file(REMOVE ${stale} ${DIST}/_headers)
file(REMOVE_RECURSE ${DIST}/fonts)
file(COPY ${FONTS}/ DESTINATION ${DIST}/fonts)

# Copies the files after OUT into dist/DIR and sets OUT to the JSON members that name them,
# "PREFIX<name>":"DIR/<file>", for the page's asset list.
function(lay_out dir prefix out)
  set(members "")
  foreach(file ${ARGN})
    get_filename_component(name ${file} NAME_WE)
    get_filename_component(leaf ${file} NAME)
    file(COPY ${file} DESTINATION ${DIST}/${dir})
    list(APPEND members "\"${prefix}${name}\":\"${dir}/${leaf}\"")
  endforeach()
  list(JOIN members "," members)
  set(${out} "${members}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${DIST}/Sprites ${DIST}/sounds)
file(GLOB svgs ${SPRITES}/*.svg)
lay_out(Sprites "Sprites/" sprites ${svgs})
# Each sound as Opus, and as WAV for the browsers that cannot decode Opus.
set(sounds "")
if(SOUNDS)
  file(GLOB wavs ${SOUNDS}/*.wav)
  foreach(wav ${wavs})
    get_filename_component(name ${wav} NAME_WE)
    file(COPY ${wav} ${SOUNDS}/${name}.opus DESTINATION ${DIST}/sounds)
    list(APPEND sounds "\"${name}\":{\"opus\":\"sounds/${name}.opus\",\"wav\":\"sounds/${name}.wav\"}")
  endforeach()
  list(JOIN sounds "," sounds)
endif()
# The page's one script: the asset list, which also makes window.soz, the one object through
# which the page's scripts and the game reach each other; the page's scripts, each in a function
# of its own (so that its 'use strict' holds for it alone); then the game's glue, which takes the
# page's settings, window.Module (page.js), as its Module and finds soz.wasm beside the page.
# Minified (minify.mjs), and written into the page below: it comes with the page's own bytes,
# while the requests for the page's other files are on their way.
set(script "window.soz = { assets: {\"sprites\":{${sprites}},\"sounds\":{${sounds}}} };\n")
foreach(file notice.js tabs.js page.js a11y.js)
  file(READ ${SOURCE}/${file} text)
  string(APPEND script "(function () {\n${text}})();\n")
endforeach()
file(READ ${GAME}/soz.js glue)
file(WRITE ${DIST}/soz.js "${script}var Module = window.Module;\n${glue}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs
                  ${NODE} ${SOURCE}/minify.mjs ${DIST}/soz.js
                COMMAND_ERROR_IS_FATAL ANY)
file(READ ${DIST}/soz.js script)
file(REMOVE ${DIST}/soz.js)
string(FIND "${script}" "</script" closing)
if(NOT closing EQUAL -1)
  message(FATAL_ERROR "the page's script holds \"</script\", which would end it in the page")
endif()
file(REMOVE ${DIST}/page.js ${DIST}/a11y.js ${DIST}/notice.js ${DIST}/tabs.js ${DIST}/assets.js)

# The base64 of the bytes that the hexadecimal digits HEX spell, as a policy's hash names them.
function(hex_to_base64 hex out)
  set(alphabet "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
  string(LENGTH "${hex}" length)
  set(result "")
  foreach(at RANGE 0 ${length} 6)  # three bytes at a time make four characters
    string(SUBSTRING "${hex}" ${at} 6 group)
    string(LENGTH "${group}" digits)
    if(digits EQUAL 0)
      break()
    endif()
    string(APPEND group "00000")
    string(SUBSTRING "${group}" 0 6 group)
    math(EXPR value "0x${group}")
    math(EXPR characters "${digits} / 2 + 1")
    foreach(shift 18 12 6 0)
      if(characters GREATER 0)
        math(EXPR index "(${value} >> ${shift}) & 63")
        string(SUBSTRING "${alphabet}" ${index} 1 character)
        string(APPEND result "${character}")
        math(EXPR characters "${characters} - 1")
      else()
        string(APPEND result "=")
      endif()
    endforeach()
  endforeach()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

# The page's one inline style and its one inline script are allowed by their hashes, the wasm
# compiles under 'wasm-unsafe-eval', and nothing else loads or frames it. The page carries
# the policy in a meta element, so that it holds on any host; only frame-ancestors, which a meta
# element cannot carry, needs the host's header.
file(READ ${SOURCE}/index.html.in page)
# Its comments are the source's: the page goes without them (its style's hash is taken after).
string(REGEX REPLACE "<!--([^-]|-[^-])*-->\n?" "" page "${page}")
string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/\n?" "" page "${page}")
# The first fonts' unicode-range: the ranges of FIRST_SCREEN, without its comments.
file(STRINGS ${FIRST_SCREEN} lines REGEX "^U\\+")
list(TRANSFORM lines REPLACE "[ \t]*#.*" "")
list(JOIN lines ", " first_screen)
string(REPLACE "@SOZ_FIRST_SCREEN@" "${first_screen}" page "${page}")
string(FIND "${page}" "<style>" style_begin)
string(FIND "${page}" "</style>" style_end)
math(EXPR style_begin "${style_begin} + 7")
math(EXPR style_length "${style_end} - ${style_begin}")
string(SUBSTRING "${page}" ${style_begin} ${style_length} style)
string(SHA256 style_digest "${style}")
hex_to_base64(${style_digest} style_hash)
string(SHA256 script_digest "${script}")
hex_to_base64(${script_digest} script_hash)
set(SOZ_POLICY "default-src 'none'; script-src 'sha256-${script_hash}' 'wasm-unsafe-eval'; style-src 'self' 'sha256-${style_hash}'; img-src 'self'; font-src 'self'; connect-src 'self'; manifest-src 'self'; worker-src 'self'; base-uri 'none'; form-action 'none'")
string(REPLACE "@SOZ_POLICY@" "${SOZ_POLICY}" page "${page}")
string(REPLACE "@SOZ_SCRIPT@" "${script}" page "${page}")
file(WRITE ${DIST}/index.html "${page}")
# Each header only on the responses it acts on: the policy and the others on the page (at the
# site's root, as "/" and "/index.html") and the policy on the service worker; nosniff on every
# file. A site in a folder puts the folder before each path.
set(page_headers "  Content-Security-Policy: ${SOZ_POLICY}; frame-ancestors 'none'
  Referrer-Policy: no-referrer
  Cross-Origin-Opener-Policy: same-origin
")
file(WRITE ${HEADERS} "/*
  X-Content-Type-Options: nosniff
/
${page_headers}/index.html
${page_headers}/sw.js
  Content-Security-Policy: ${SOZ_POLICY}
")

# Everything the page loads, relative to dist/, each with the integrity hash its bytes must
# have: a host that serves another build's file under the name (a site half uploaded) fails the
# worker's install. The page is kept once, as index.html; the worker answers its folder's address
# with it. The WAV sounds are left to the browsers that ask for them: the others would download
# them for nothing.
file(GLOB_RECURSE files RELATIVE ${DIST} ${DIST}/*)
list(FILTER files EXCLUDE REGEX "\\.(wav|br|gz)$")
list(REMOVE_ITEM files sw.js)
list(SORT files)
set(digests "")
set(precache "")
foreach(file ${files})
  file(SHA256 ${DIST}/${file} digest)
  string(APPEND digests "${digest}")
  hex_to_base64(${digest} integrity)
  list(APPEND precache "[\"${file}\",\"sha256-${integrity}\"]")
endforeach()
list(JOIN precache ",\n  " precache)
# The cache is named after the release and the build's contents (and, in the worker, its
# scope), so that a rebuild of one release still replaces the cache of the previous build.
string(SHA256 digest "${digests}")
string(SUBSTRING ${digest} 0 16 digest)
set(SOZ_BUILD "${VERSION}-${digest}")
set(SOZ_PRECACHE "[\n  ${precache},\n]")
configure_file(${SOURCE}/sw.js.in ${DIST}/sw.js @ONLY)
