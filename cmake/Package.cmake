# The Debian package (scripts/package): what `cmake --install` puts under /usr. The libraries
# the program links are found by dpkg-shlibdeps; the Qt plugins and QML modules it loads at run
# time are not linked, so they are named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tachora)
set(CPACK_PACKAGE_VENDOR Tachora)
set(CPACK_PACKAGE_CONTACT "Tachora <hello@tachora.app>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "GPS speedometer and route recorder")
set(CPACK_PACKAGE_DESCRIPTION
    "Live speed on a map, named route recordings with an archive of their statistics and tracks, GPX export and import, and a shared moderated photo gallery. Works on one device without an account or a network.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://tachora.app)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, libqt6svg6, libqt6positioning6-plugins, qml6-module-qtquick, qml6-module-qtquick-window, qml6-module-qtquick-layouts, qml6-module-qtquick-shapes, qml6-module-qtquick-dialogs, qml6-module-qtquick-templates, qml6-module-qtquick-controls, qml6-module-qt-labs-folderlistmodel, qml6-module-qtqml-workerscript, qml6-module-qtmultimedia")
# Position sources the app uses when they are there: gpsd, and GeoClue behind Qt Positioning.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "gpsd, geoclue-2.0")
include(CPack)
