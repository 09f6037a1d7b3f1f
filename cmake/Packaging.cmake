# Installing the game the Freedesktop way, and its Debian package.
#   cmake --install build --prefix /usr/local     (or: cd build && cpack -G DEB)
set(COACHLINE_APP_ID org.coachline.Coachline)

install(TARGETS coachline-run RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET coachline)
  install(TARGETS coachline RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/coachline)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${COACHLINE_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${PROJECT_SOURCE_DIR}/packaging/${COACHLINE_APP_ID}.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/${COACHLINE_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/${COACHLINE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# Drawn by tools/make_pictures, one file per size.
foreach(size 16 22 24 32 48 64 128 256 512)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/icons/${size}x${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${COACHLINE_APP_ID}.png)
endforeach()

set(CPACK_PACKAGE_NAME coachline)
set(CPACK_PACKAGE_VENDOR "Coachline")
set(CPACK_PACKAGE_CONTACT "Coachline developers <coachline@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "single-player 3D coach-driving game")
set(CPACK_PACKAGE_DESCRIPTION "Drive a coach through forty short levels: start the engine, signal,\n\
obey traffic lights and stop signs, make the stops and park before the timer runs out.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries the binaries link, as dpkg-shlibdeps finds them, and the GL that SDL loads at
# run time; Mesa draws where no other GL driver is installed.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri, libglx-mesa0")
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_BINARY_DIR}/package)
include(CPack)
