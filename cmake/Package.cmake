# The desktop files (menu entry, icons, AppStream metadata) and the Debian package (`make deb`).
# The version everywhere, --version and the package included, is the project's VERSION.
set(CHOWLINE_APP_ID org.chowline.Chowline)
set(CHOWLINE_RELEASE_DATE 2027-01-03 CACHE STRING "The date of this version's release (YYYY-MM-DD)")
set(CHOWLINE_MAINTAINER "The Chowline developers <chowline@localhost>"
    CACHE STRING "The package's maintainer: name <e-mail>")
set(DESKTOP_DIR ${PROJECT_SOURCE_DIR}/app/desktop)

configure_file(${DESKTOP_DIR}/${CHOWLINE_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/${CHOWLINE_APP_ID}.metainfo.xml @ONLY)
install(FILES ${DESKTOP_DIR}/${CHOWLINE_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${CMAKE_BINARY_DIR}/${CHOWLINE_APP_ID}.metainfo.xml DESTINATION share/metainfo)
# The icon in the hicolor theme: the page's icon at its own sizes and scaled (scripts/desktop-icons.py).
foreach(size 32 48 64 128 256)
  install(FILES ${DESKTOP_DIR}/icons/${size}x${size}.png DESTINATION share/icons/hicolor/${size}x${size}/apps
          RENAME ${CHOWLINE_APP_ID}.png)
endforeach()
foreach(size 192 512)
  install(FILES ${PROJECT_SOURCE_DIR}/web/icon-${size}.png DESTINATION share/icons/hicolor/${size}x${size}/apps
          RENAME ${CHOWLINE_APP_ID}.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/web/icon.svg DESTINATION share/icons/hicolor/scalable/apps
        RENAME ${CHOWLINE_APP_ID}.svg)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME chowline)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${CHOWLINE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "portrait-mode casual game: steer the head under the food")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Hold a finger (or the mouse button) down and drag sideways to steer a cartoon head under the\n"
       "food that rides the conveyor belt. Good food adds weight, poisoned food knocks it back, and at\n"
       "the target weight a tap-fast bonus multiplies the result.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries come from dpkg-shlibdeps (dpkg-dev, which build-essential brings; CPack finds the
# ELF files with `file`) over the executable and the modules; what no ELF file names is listed
# here: the labels' font (found through fontconfig).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
# xdg-open opens the pause menu's links; the balance report draws its plot with matplotlib.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "python3-matplotlib")
include(CPack)
