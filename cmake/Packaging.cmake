# The desktop game as a Debian package, soz_VERSION_amd64.deb, made by `cpack` in the build
# directory from what `cmake --install` lays out under /usr. Its dependencies are read from
# the shared libraries the executable links (dpkg-shlibdeps).
set(SOZ_PACKAGE_MAINTAINER "Soz developers <dev@soz.game>" CACHE STRING
  "The .deb's maintainer, \"Name <address>\"")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME soz)
set(CPACK_PACKAGE_VENDOR "Soz developers")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "word puzzle in Kyrgyz: four clue words, one answer")
set(CPACK_PACKAGE_DESCRIPTION [=[Each level shows four clue words. Find the one word that links them and spell
it by tapping letters from fourteen letter buttons into the answer slots.
There are 107 levels, coins for every solved level, a hint that opens one
letter, and progress that is saved after every change that matters.]=])
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${SOZ_PACKAGE_MAINTAINER}")
# Debian's games section wants the binary in /usr/games; this one lives in /usr/bin.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${SOZ_STORE_URL}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The game reads the font package's files, out of dpkg-shlibdeps' sight.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
include(CPack)
