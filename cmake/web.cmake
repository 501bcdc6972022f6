# The browser build (Emscripten): the same game and layer over the web host, linked
# into one .wasm and its .js, and laid out with the page and the runtime files it
# fetches as a static site in ${CMAKE_BINARY_DIR}/site.
set(GORVIX_SITE ${CMAKE_BINARY_DIR}/site)
set(WEB_HOST_DIR ${CMAKE_SOURCE_DIR}/platform/host/web)

gorvix_sources(HOST_WEB_SOURCES platform/host/web)

# The program fills the page's canvases and plays through Web Audio; its main loop
# blocks, so asyncify lets it hand the browser its turn whenever it sleeps or waits.
# Nothing lives in the lowest 64 KiB of memory, as on Windows, so no object's address
# can pass for a resource number.
set(WEB_LINK_OPTIONS
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  "-sASYNCIFY_IMPORTS=[WebSleepTimer,WebYield,WebMessageBox,WebReadClipboard,WebOpenAudio]"
  -sGLOBAL_BASE=65536
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
  -sEXIT_RUNTIME=1
  -sENVIRONMENT=web
  -sMODULARIZE=1 -sEXPORT_NAME=createGorvix
  -sEXPORTED_RUNTIME_METHODS=FS,ENV,UTF8ToString,stringToUTF8,lengthBytesUTF8
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_WebAudioRender,_WebPlacePicture
  --js-library ${WEB_HOST_DIR}/web_host.js)

add_executable(gorvix_web ${CMAKE_SOURCE_DIR}/platform/entry/web_entry.cpp ${HOST_WEB_SOURCES})
target_link_libraries(gorvix_web PRIVATE gorvix_game gorvix_platform gorvix_host gorvix_resources)
target_link_options(gorvix_web PRIVATE ${WEB_LINK_OPTIONS})
set_target_properties(gorvix_web PROPERTIES
  OUTPUT_NAME gorvix SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${GORVIX_SITE}
  LINK_DEPENDS ${WEB_HOST_DIR}/web_host.js)

# The page learns the runtime files to fetch from the build, which lists resource/.
file(GLOB RUNTIME_FILES CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/resource/*)
list(SORT RUNTIME_FILES)
list(JOIN RUNTIME_FILES "\", \"" RUNTIME_FILE_LIST)
set(RUNTIME_FILE_LIST "[\"${RUNTIME_FILE_LIST}\"]")
configure_file(${WEB_HOST_DIR}/page/index.html ${GORVIX_SITE}/index.html @ONLY)
# The page's script modules, its style and the sound worklet, as they are.
file(GLOB PAGE_FILES CONFIGURE_DEPENDS RELATIVE ${WEB_HOST_DIR}/page ${WEB_HOST_DIR}/page/*.js)
list(APPEND PAGE_FILES page.css)
set(SITE_COPIES)
foreach(name IN LISTS PAGE_FILES)
  add_custom_command(OUTPUT ${GORVIX_SITE}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${WEB_HOST_DIR}/page/${name} ${GORVIX_SITE}/${name}
    DEPENDS ${WEB_HOST_DIR}/page/${name} VERBATIM)
  list(APPEND SITE_COPIES ${GORVIX_SITE}/${name})
endforeach()
foreach(file IN LISTS RUNTIME_FILES)
  add_custom_command(OUTPUT ${GORVIX_SITE}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/${file} ${GORVIX_SITE}/${file}
    DEPENDS ${CMAKE_SOURCE_DIR}/${file} VERBATIM)
  list(APPEND SITE_COPIES ${GORVIX_SITE}/${file})
endforeach()
add_custom_target(gorvix_site ALL DEPENDS ${SITE_COPIES})
add_dependencies(gorvix_site gorvix_web)
