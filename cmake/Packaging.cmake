# What an installation adds to the programs: the launcher, the data a working
# folder starts with, the desktop entry, the icon and the AppStream metadata;
# and a Debian package of all of it (cpack -G DEB in the build folder).
#
# The program data (Config.ini, the default files, help/) is installed with the
# program in src/; the launcher finds it in ../share/varnell beside itself.

install(PROGRAMS ${PROJECT_SOURCE_DIR}/scripts/varnell-launch DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/data/qztflash.dat DESTINATION ${CMAKE_INSTALL_DATADIR}/varnell)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/varnell.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/example.varnell_radio.Varnell.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/data/icons/varnell.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Debian wants the changelog and the manual pages compressed, reproducibly (-n).
find_program(GZIP_PROGRAM gzip REQUIRED)
set(doc_out ${PROJECT_BINARY_DIR}/packaging)
file(GLOB man_pages CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/packaging/man/*.1)
set(compressed)
foreach(page IN LISTS man_pages ITEMS ${PROJECT_SOURCE_DIR}/packaging/changelog)
  get_filename_component(name ${page} NAME)
  add_custom_command(OUTPUT ${doc_out}/${name}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${doc_out}
    COMMAND ${CMAKE_COMMAND} -E copy ${page} ${doc_out}/${name}
    COMMAND ${GZIP_PROGRAM} -9nf ${doc_out}/${name}
    DEPENDS ${page} VERBATIM)
  list(APPEND compressed ${doc_out}/${name}.gz)
endforeach()
add_custom_target(package_docs ALL DEPENDS ${compressed})
list(FILTER compressed INCLUDE REGEX "\\.1\\.gz$")
install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${doc_out}/changelog.gz ${PROJECT_SOURCE_DIR}/packaging/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME varnell)
set(CPACK_PACKAGE_VENDOR "Varnell")
set(CPACK_PACKAGE_CONTACT "Varnell maintainers <maintainers@varnell-radio.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "programming tool for QZT-9140 and QZT-9160 scanner radios")
# Lines under 80 columns: Debian shows the description as it stands.
set(CPACK_PACKAGE_DESCRIPTION
    "Varnell reads the configuration of a QZT-9140 Mini Scanner or QZT-9160
FM Scanner handheld scanner radio over its programming cable, lets you edit
its channels, tones and settings, keeps it in .qzt files and writes it back.
A simulated radio (varnell-launch --demo) lets you try it without one.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://www.varnell-radio.example/")
set(CPACK_PACKAGE_INSTALL_DIRECTORY varnell)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The xcb platform plugin is loaded at run time, so no library dependency names it.
set(qpa_plugins "qt6-qpa-plugins")
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
if(DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${qpa_plugins}")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "libqt6widgets6 (>= 6.4), libqt6serialport6 (>= 6.4), libqt6printsupport6 (>= 6.4), \
libqt6gui6 (>= 6.4), libqt6core6 (>= 6.4), ${qpa_plugins}, libstdc++6, libc6")
endif()
# Help > Contents opens the manual with the desktop's viewer (xdg-open).
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xdg-utils")

include(CPack)
