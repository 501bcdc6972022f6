# The page as one zip to serve from any static server: the site as built (the licence
# beside index.html), under gorvix/, every file dated the release's day.
set(GORVIX_WEB_ZIP ${CMAKE_BINARY_DIR}/gorvix-${PROJECT_VERSION}-web.zip)
set(bundle ${CMAKE_BINARY_DIR}/bundle)
add_custom_target(dist
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${bundle}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${GORVIX_SITE} ${bundle}/gorvix
  COMMAND ${CMAKE_COMMAND} -E rm -f ${GORVIX_WEB_ZIP}
  COMMAND ${CMAKE_COMMAND} -E chdir ${bundle}
          ${CMAKE_COMMAND} -E tar cf ${GORVIX_WEB_ZIP} --format=zip "--mtime=${GORVIX_RELEASE_DATE} 00:00:00Z" gorvix
  COMMAND ${CMAKE_COMMAND} -E echo ${GORVIX_WEB_ZIP}
  DEPENDS gorvix_site
  VERBATIM)
