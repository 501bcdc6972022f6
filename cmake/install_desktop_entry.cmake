# Runs at install time: writes the desktop entry for the prefix being installed to.
set(CMAKE_INSTALL_FULL_BINDIR "${CMAKE_INSTALL_PREFIX}/${GORVIX_BINDIR}")
set(GORVIX_FULL_DATADIR "${CMAKE_INSTALL_PREFIX}/${GORVIX_DATADIR}")
set(entry "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${GORVIX_APPLICATIONS}/org.gorvix.gorvix.desktop")
message(STATUS "Installing: ${entry}")
configure_file("${GORVIX_DESKTOP_TEMPLATE}" "${entry}" @ONLY)
