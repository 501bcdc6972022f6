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
  "-sASYNCIFY_IMPORTS=[WebSleep,WebYield,WebAwaitFile,WebMessageBox,WebReadClipboard,WebOpenAudio]"
  -sGLOBAL_BASE=65536
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
  -sEXIT_RUNTIME=1
  -sENVIRONMENT=web
  -sMODULARIZE=1 -sEXPORT_NAME=createGorvix
  -sEXPORTED_RUNTIME_METHODS=FS,ENV,UTF8ToString,stringToUTF8,lengthBytesUTF8
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_WebAudioRender,_WebAudioPlaying,_WebPlacePicture
  --js-library ${WEB_HOST_DIR}/web_host.js)

add_executable(gorvix_web ${CMAKE_SOURCE_DIR}/platform/entry/web_entry.cpp ${HOST_WEB_SOURCES})
target_link_libraries(gorvix_web PRIVATE gorvix_game gorvix_platform gorvix_host gorvix_resources)
target_link_options(gorvix_web PRIVATE ${WEB_LINK_OPTIONS})
set_target_properties(gorvix_web PROPERTIES
  OUTPUT_NAME gorvix SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${GORVIX_SITE}
  LINK_DEPENDS ${WEB_HOST_DIR}/web_host.js)

# The page learns the runtime files to fetch and its version from the build, and how
# long a request may go without an answer before the page gives up on it. It asks for
# the program as its first lines are read, beside its scripts.
file(GLOB RUNTIME_FILES CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/resource/*)
list(SORT RUNTIME_FILES)
list(JOIN RUNTIME_FILES "\", \"" RUNTIME_FILE_LIST)
set(SITE_JSON "{\"runtimeFiles\": [\"${RUNTIME_FILE_LIST}\"], \"stallSeconds\": 20}")
set(SITE_PRELOADS "")
string(APPEND SITE_PRELOADS "<link rel=\"preload\" href=\"gorvix.wasm\" as=\"fetch\" crossorigin>\n")
configure_file(${WEB_HOST_DIR}/page/index.html ${GORVIX_SITE}/index.html @ONLY)
configure_file(${WEB_HOST_DIR}/page/manifest.webmanifest.in ${GORVIX_SITE}/manifest.webmanifest @ONLY)
# How to serve the site and play it, for whoever has the site without this repository.
configure_file(${CMAKE_SOURCE_DIR}/packaging/web/README.txt.in ${GORVIX_SITE}/README.txt @ONLY)

# The page's script modules joined into the one the site serves, page.js: on a slow link
# each request and byte beside the program's delays it. The sound worklet, which the sound
# output loads once there is sound, stays apart. The build stops on a module it cannot
# join safely, or on a joined file that is no script.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(NODE NAMES node nodejs REQUIRED)
file(GLOB PAGE_MODULES CONFIGURE_DEPENDS ${WEB_HOST_DIR}/page/*.js)
add_custom_command(OUTPUT ${GORVIX_SITE}/page.js
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/web/join_modules.py ${WEB_HOST_DIR}/page
          --entry main.js --apart audio_worklet.js --out ${GORVIX_SITE}/page.js
  COMMAND ${NODE} --check ${GORVIX_SITE}/page.js
  DEPENDS ${PAGE_MODULES} ${CMAKE_SOURCE_DIR}/tools/web/join_modules.py VERBATIM)

# The page's style, the sound worklet, the icons and the licence, as they are.
set(SITE_SOURCES)
foreach(name audio_worklet.js page.css)
  list(APPEND SITE_SOURCES ${WEB_HOST_DIR}/page/${name} ${name})
endforeach()
foreach(size 192 512)
  list(APPEND SITE_SOURCES ${CMAKE_SOURCE_DIR}/resources/icons/gorvix-${size}.png gorvix-${size}.png)
endforeach()
foreach(file IN LISTS RUNTIME_FILES)
  list(APPEND SITE_SOURCES ${CMAKE_SOURCE_DIR}/${file} ${file})
endforeach()
# The licence, which the page links, beside it.
list(APPEND SITE_SOURCES ${CMAKE_SOURCE_DIR}/LICENSE LICENSE.txt)
set(SITE_COPIES ${GORVIX_SITE}/page.js)
set(SITE_FILES index.html manifest.webmanifest README.txt gorvix.js gorvix.wasm page.js)
while(SITE_SOURCES)
  list(POP_FRONT SITE_SOURCES from name)
  add_custom_command(OUTPUT ${GORVIX_SITE}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${from} ${GORVIX_SITE}/${name}
    DEPENDS ${from} VERBATIM)
  list(APPEND SITE_COPIES ${GORVIX_SITE}/${name})
  list(APPEND SITE_FILES ${name})
endwhile()

# The program, its runtime files and the page's own files, everything the first load
# fetches, also precompressed for a server that sends them so (gzip always, brotli where
# it is at hand): on a slow link the page loads in little more than its program's time.
find_program(GZIP gzip REQUIRED)
find_program(BROTLI brotli)
set(SITE_COMPRESSED)
foreach(name gorvix.js gorvix.wasm ${RUNTIME_FILES} page.js audio_worklet.js page.css index.html)
  set(commands COMMAND ${GZIP} -9 -n -k -f ${GORVIX_SITE}/${name})
  set(outputs ${GORVIX_SITE}/${name}.gz)
  if(BROTLI)
    list(APPEND commands COMMAND ${BROTLI} -q 11 -k -f ${GORVIX_SITE}/${name})
    list(APPEND outputs ${GORVIX_SITE}/${name}.br)
  endif()
  if(name MATCHES "^gorvix")
    set(made gorvix_web)
  else()
    set(made ${GORVIX_SITE}/${name})
  endif()
  add_custom_command(OUTPUT ${outputs} ${commands} DEPENDS ${made} VERBATIM)
  list(APPEND SITE_COMPRESSED ${outputs})
endforeach()

# The service worker keeps every file of the site under a name made of the version and
# the files' own digest, so that any change deploys as a new version.
list(JOIN SITE_FILES "|" SITE_FILE_NAMES)
list(TRANSFORM SITE_FILES PREPEND ${GORVIX_SITE}/ OUTPUT_VARIABLE SITE_PATHS)
add_custom_command(OUTPUT ${GORVIX_SITE}/service_worker.js
  COMMAND ${CMAKE_COMMAND} -DSITE=${GORVIX_SITE} -DFILES=${SITE_FILE_NAMES} -DVERSION=${PROJECT_VERSION}
          -DTEMPLATE=${WEB_HOST_DIR}/page/service_worker.js.in -P ${CMAKE_SOURCE_DIR}/cmake/web_service_worker.cmake
  DEPENDS ${SITE_PATHS} gorvix_web ${WEB_HOST_DIR}/page/service_worker.js.in ${CMAKE_SOURCE_DIR}/cmake/web_service_worker.cmake
  VERBATIM)

add_custom_target(gorvix_site ALL DEPENDS ${SITE_COPIES} ${SITE_COMPRESSED} ${GORVIX_SITE}/service_worker.js)
add_dependencies(gorvix_site gorvix_web)
