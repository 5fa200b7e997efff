# Lays out dist/ around the built soz.js and soz.wasm: copies the page's files, the sprites
# and the sounds, writes the page with its asset list, and the service worker with the list
# of files to keep offline and a cache name of the version that changes with any of them.
# Run with -DSOURCE=platform/web/page -DDIST=dist/ -DSPRITES=assets/Sprites
# -DICON=assets/icon.svg -DSOUNDS=<dir or empty> -DVERSION=<the project's version>.
foreach(file page.js a11y.js manifest.webmanifest icon-maskable.svg)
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
set(wavs "")
if(SOUNDS)
  file(GLOB wavs ${SOUNDS}/*.wav)
endif()
lay_out(sounds "" sounds ${wavs})
set(SOZ_ASSETS "{\"sprites\":{${sprites}},\"sounds\":{${sounds}}}")
configure_file(${SOURCE}/index.html.in ${DIST}/index.html @ONLY)

# Everything the page loads, relative to dist/; "./" is the page as the start URL names it.
file(GLOB_RECURSE files RELATIVE ${DIST} ${DIST}/*)
list(REMOVE_ITEM files sw.js)
list(SORT files)
set(digests "")
set(precache "\"./\"")
foreach(file ${files})
  file(SHA256 ${DIST}/${file} digest)
  string(APPEND digests "${digest}")
  string(APPEND precache ",\"${file}\"")
endforeach()
# The cache is named after the release and the build's contents, so that a rebuild of one
# release still replaces the cache of the previous build.
string(SHA256 digest "${digests}")
string(SUBSTRING ${digest} 0 16 digest)
set(SOZ_CACHE "soz-${VERSION}-${digest}")
set(SOZ_PRECACHE "[${precache}]")
configure_file(${SOURCE}/sw.js.in ${DIST}/sw.js @ONLY)
