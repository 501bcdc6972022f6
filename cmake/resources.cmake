# resources/gorvix.rc is compiled by llvm-rc into build/gorvix.res, which a generated
# source embeds as an array; the layer's resource functions read it from there.
find_program(LLVM_RC NAMES llvm-rc llvm-rc-14 REQUIRED)
file(GLOB RESOURCE_INPUTS CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/resources/*.rc ${CMAKE_SOURCE_DIR}/resources/*.h
  ${CMAKE_SOURCE_DIR}/resources/*.bmp ${CMAKE_SOURCE_DIR}/resources/bitmaps/*.bmp ${CMAKE_SOURCE_DIR}/resources/*.ico
  ${CMAKE_SOURCE_DIR}/platform/include/winresrc.h)
set(GORVIX_RES ${CMAKE_BINARY_DIR}/gorvix.res)
add_custom_command(
  OUTPUT ${GORVIX_RES}
  # Dash options and "--" keep an absolute path such as /check/... from being read as the
  # /C option.
  COMMAND ${LLVM_RC} -I ${CMAKE_SOURCE_DIR}/platform/include -I ${CMAKE_SOURCE_DIR}/resources
          -FO ${GORVIX_RES} -- ${CMAKE_SOURCE_DIR}/resources/gorvix.rc
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/resources
  DEPENDS ${RESOURCE_INPUTS}
  COMMENT "Compiling resources/gorvix.rc"
  VERBATIM)
add_custom_target(gorvix_res DEPENDS ${GORVIX_RES})

set(EMBED_SOURCE ${CMAKE_BINARY_DIR}/embedded_resources_data.cpp)
add_custom_command(
  OUTPUT ${EMBED_SOURCE}
  COMMAND ${CMAKE_COMMAND} -DINPUT=${GORVIX_RES} -DOUTPUT=${EMBED_SOURCE} -DNAME=gEmbeddedResources
          -P ${CMAKE_SOURCE_DIR}/cmake/embed_file.cmake
  DEPENDS ${GORVIX_RES} ${CMAKE_SOURCE_DIR}/cmake/embed_file.cmake
  COMMENT "Embedding gorvix.res"
  VERBATIM)
add_library(gorvix_resources STATIC ${EMBED_SOURCE} ${CMAKE_SOURCE_DIR}/platform/entry/embedded_resources.cpp)
target_link_libraries(gorvix_resources PUBLIC gorvix_platform)
