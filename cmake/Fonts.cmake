# DejaVu Sans, regular and bold, from the system's font package (Debian's fonts-dejavu-core):
# SOZ_FONT_DejaVuSans and SOZ_FONT_DejaVuSans-Bold are the two files, SOZ_SYSTEM_FONTS_DIR the
# folder an installed game reads them from. The folders are where distributions put the font;
# they are host files even when cross-compiling for the browser.
set(SOZ_FONT_FACES DejaVuSans DejaVuSans-Bold)
foreach(face ${SOZ_FONT_FACES})
  find_file(SOZ_FONT_${face} ${face}.ttf
    PATHS /usr/share/fonts/truetype/dejavu /usr/share/fonts/TTF /usr/share/fonts/dejavu
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
endforeach()
get_filename_component(SOZ_SYSTEM_FONTS_DIR ${SOZ_FONT_DejaVuSans} DIRECTORY)
