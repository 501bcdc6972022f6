# The Debian package from the install tree (make deb configures a build for /usr).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_custom_target(deb
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/packaging/deb/make_deb.py --build ${CMAKE_BINARY_DIR}
          --source ${CMAKE_SOURCE_DIR} --version ${PROJECT_VERSION} --date "${GORVIX_RELEASE_DATE}" --homepage ${PROJECT_HOMEPAGE_URL}
          --out ${CMAKE_BINARY_DIR}
  DEPENDS gorvix
  COMMENT "Packing gorvix_${PROJECT_VERSION}-1.deb"
  VERBATIM)
