# `cmake --install`: the gorvix command, its data under share/gorvix, the desktop
# entry, the icons, the AppStream metadata, the manual page and the licence (a component
# of its own, which the Debian package leaves out for its copyright file).
include(GNUInstallDirs)
set(GORVIX_DATADIR ${CMAKE_INSTALL_DATADIR}/gorvix)
set(GORVIX_FULL_DATADIR ${CMAKE_INSTALL_FULL_DATADIR}/gorvix)
set(GORVIX_EXECDIR ${CMAKE_INSTALL_LIBEXECDIR}/gorvix)
file(RELATIVE_PATH GORVIX_DATA_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR} ${GORVIX_FULL_DATADIR})
file(RELATIVE_PATH GORVIX_EXEC_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBEXECDIR}/gorvix/gorvix)

install(TARGETS gorvix RUNTIME DESTINATION ${GORVIX_EXECDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resource/ DESTINATION ${GORVIX_DATADIR}/resource)
configure_file(${CMAKE_SOURCE_DIR}/packaging/gorvix.sh.in ${CMAKE_BINARY_DIR}/packaging/gorvix @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/packaging/gorvix DESTINATION ${CMAKE_INSTALL_BINDIR})
# The desktop entry names absolute paths, so it is written for the prefix the install
# goes to (cmake --install --prefix may choose another than the configured one).
install(CODE "
  set(GORVIX_DESKTOP_TEMPLATE \"${CMAKE_SOURCE_DIR}/packaging/org.gorvix.gorvix.desktop.in\")
  set(GORVIX_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
  set(GORVIX_DATADIR \"${GORVIX_DATADIR}\")
  set(GORVIX_APPLICATIONS \"${CMAKE_INSTALL_DATADIR}/applications\")")
install(SCRIPT ${CMAKE_SOURCE_DIR}/cmake/install_desktop_entry.cmake)
configure_file(${CMAKE_SOURCE_DIR}/packaging/org.gorvix.gorvix.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/packaging/org.gorvix.gorvix.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/org.gorvix.gorvix.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
configure_file(${CMAKE_SOURCE_DIR}/packaging/gorvix.6.in ${CMAKE_BINARY_DIR}/packaging/gorvix.6 @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/gorvix.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT licence)
# The icon in every size the art tools render, each into its icon theme folder.
file(GLOB GORVIX_ICONS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/icons/gorvix-*.png)
foreach(icon IN LISTS GORVIX_ICONS)
  string(REGEX REPLACE ".*gorvix-([0-9]+)\\.png$" "\\1" side ${icon})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${side}x${side}/apps RENAME org.gorvix.gorvix.png)
endforeach()
