# Lays out dist/ around the built soz.js and soz.wasm: copies the page's files, the sprites
# and the sounds, writes the page's asset list, the page, the headers a static host sends with
# it (_headers), and the service worker with the list of files to keep offline and a cache
# name of the version that changes with any of them.
# Run with -DSOURCE=platform/web/page -DDIST=dist/ -DSPRITES=assets/Sprites
# -DICON=assets/icon.svg -DSOUNDS=<dir of NAME.wav and NAME.opus, or empty>
# -DVERSION=<the project's version>.
foreach(file page.js a11y.js notice.js tabs.js manifest.webmanifest icon-maskable.svg)
  configure_file(${SOURCE}/${file} ${DIST}/${file} COPYONLY)
endforeach()
configure_file(${ICON} ${DIST}/icon.svg COPYONLY)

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
# assets.js, the page's first script, also makes window.soz, the one object through which the
# page's scripts and the game reach each other.
file(WRITE ${DIST}/assets.js
  "window.soz = { assets: {\"sprites\":{${sprites}},\"sounds\":{${sounds}}} };\n")
configure_file(${SOURCE}/index.html.in ${DIST}/index.html COPYONLY)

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

# The page's one inline style is allowed by its hash; its scripts are files of the site, the
# wasm compiles under 'wasm-unsafe-eval', and nothing else loads or frames it.
file(READ ${DIST}/index.html page)
string(FIND "${page}" "<style>" style_begin)
string(FIND "${page}" "</style>" style_end)
math(EXPR style_begin "${style_begin} + 7")
math(EXPR style_length "${style_end} - ${style_begin}")
string(SUBSTRING "${page}" ${style_begin} ${style_length} style)
string(SHA256 style_digest "${style}")
hex_to_base64(${style_digest} style_hash)
set(policy "default-src 'none'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self' 'sha256-${style_hash}'; img-src 'self'; font-src 'self'; connect-src 'self'; manifest-src 'self'; worker-src 'self'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'")
file(WRITE ${DIST}/_headers "/*
  Content-Security-Policy: ${policy}
  X-Content-Type-Options: nosniff
  Referrer-Policy: no-referrer
  Cross-Origin-Opener-Policy: same-origin
")

# Everything the page loads, relative to dist/; "./" is the page as the start URL names it. The
# WAV sounds are left to the browsers that ask for them: the others would download them for
# nothing.
file(GLOB_RECURSE files RELATIVE ${DIST} ${DIST}/*)
list(FILTER files EXCLUDE REGEX "\\.wav$")
list(REMOVE_ITEM files sw.js _headers)
list(SORT files)
set(digests "")
set(precache "\"./\"")
foreach(file ${files})
  file(SHA256 ${DIST}/${file} digest)
  string(APPEND digests "${digest}")
  string(APPEND precache ",\"${file}\"")
endforeach()
# The cache is named after the release and the build's contents (and, in the worker, its
# scope), so that a rebuild of one release still replaces the cache of the previous build.
string(SHA256 digest "${digests}")
string(SUBSTRING ${digest} 0 16 digest)
set(SOZ_BUILD "${VERSION}-${digest}")
set(SOZ_PRECACHE "[${precache}]")
configure_file(${SOURCE}/sw.js.in ${DIST}/sw.js @ONLY)
