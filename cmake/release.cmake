# The Linux release files: the Debian package from the install tree (make deb
# configures a build for /usr), and the source tarball of the checked-in tree.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
# Who answers for the package. The project has no mail address yet, and Debian's field
# must hold one: by default a name that says so, at a domain that can never receive mail;
# whoever builds a package to hand on names themself here.
set(GORVIX_DEB_MAINTAINER "The Gorvix developers <no-address-yet@gorvix.invalid>" CACHE STRING
    "The Debian package's Maintainer: a name and a mail address")
add_custom_target(deb
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/packaging/deb/make_deb.py --build ${CMAKE_BINARY_DIR}
          --source ${CMAKE_SOURCE_DIR} --version ${PROJECT_VERSION} --date "${GORVIX_RELEASE_DATE}"
          --maintainer ${GORVIX_DEB_MAINTAINER} --out ${CMAKE_BINARY_DIR}
  DEPENDS gorvix
  COMMENT "Packing the Debian package"
  VERBATIM)

# What is committed at HEAD, under gorvix-<version>/; git dates every file by the commit.
set(GORVIX_TARBALL ${CMAKE_BINARY_DIR}/gorvix-${PROJECT_VERSION}.tar.gz)
add_custom_target(source_tarball
  COMMAND git -C ${CMAKE_SOURCE_DIR} archive --format=tar.gz --prefix=gorvix-${PROJECT_VERSION}/
          -o ${GORVIX_TARBALL} HEAD
  COMMAND ${CMAKE_COMMAND} -E echo ${GORVIX_TARBALL}
  VERBATIM)
