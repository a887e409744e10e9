# The Debian package: what `cpack` (scripts/package.sh) makes from the install rules.
# Its dependencies are read from the libraries the program links, by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pebblelite)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The pebblelite developers")
set(CPACK_PACKAGE_CONTACT "The pebblelite developers <pebblelite@example.org>" CACHE STRING "The package's Maintainer")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "narrated read-along story book for children")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A story book of ${PEBBLE_PAGE_COUNT_IN_WORDS} illustrated pages, read aloud while every word
lights up as it is spoken, with colouring, jigsaw puzzles, a photo sticker
booth, short videos and a background tune. Everything stays on the computer:
no account, no advertising, no network but its own local video server.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PEBBLE_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Opened when first needed, so dpkg-shlibdeps cannot see them: the video player, HEIC photos and
# the speech recogniser that follows a child's reading.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libmpv2, libheif1, libpocketsphinx3")
# The local video server for the page clips, and the recogniser's English model for following a
# reading; without them the app runs, and the clips do not play or the reading is not followed.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "lighttpd, pocketsphinx-en-us")
set(CPACK_STRIP_FILES ON)
include(CPack)
