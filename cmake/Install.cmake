# What `cmake --install` puts where, and the Debian package cpack makes of it.
#
#   PREFIX/bin/bigbump
#   PREFIX/share/bigbump/content/...            (found by the game from bin/)
#   PREFIX/share/applications/bigbump.desktop
#   PREFIX/share/icons/hicolor/NxN/apps/bigbump.png
#
# Installing builds nothing (CMAKE_SKIP_INSTALL_ALL_DEPENDENCY): build the game
# first (`cmake --build build --target bigbump`, which draws the icons too), so
# that cpack does not build every test and benchmark one job at a time.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

install(TARGETS bigbump RUNTIME DESTINATION bin)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION share/bigbump/content
        PATTERN "*.md" EXCLUDE)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/bigbump.desktop DESTINATION share/applications)
foreach(size ${BB_ICON_SIZES})
  install(FILES ${BB_ICON_DIR}/bigbump-${size}.png DESTINATION share/icons/hicolor/${size}x${size}/apps
          RENAME bigbump.png)
endforeach()

set(CPACK_PACKAGE_NAME bigbump)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "Your character runs down the lane by itself; steer it into the characters no larger than you to grow, dodge the larger ones and the obstacles, and punch the big one at the end of the lane.")
set(CPACK_PACKAGE_VENDOR "The bigbump developers")
set(CPACK_PACKAGE_CONTACT "The bigbump developers <bigbump@localhost>")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries the program links are found by dpkg-shlibdeps; the OpenGL
# driver is loaded at run time, so it is only recommended.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)
