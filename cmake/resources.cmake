# resources/gorvix.rc is compiled by llvm-rc into build/gorvix.res, which an assembler
# file embeds; the layer's resource functions read it from there.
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

set(EMBED_ASM ${CMAKE_BINARY_DIR}/embedded_resources.S)
file(WRITE ${EMBED_ASM}
"    .section .rodata
    .balign 16
    .global gEmbeddedResources
    .global gEmbeddedResourcesEnd
gEmbeddedResources:
    .incbin \"${GORVIX_RES}\"
gEmbeddedResourcesEnd:
    .byte 0
    .section .note.GNU-stack,\"\",@progbits
")
set_source_files_properties(${EMBED_ASM} PROPERTIES OBJECT_DEPENDS ${GORVIX_RES})
add_library(gorvix_resources STATIC ${EMBED_ASM} ${CMAKE_SOURCE_DIR}/platform/entry/embedded_resources.cpp)
target_link_libraries(gorvix_resources PUBLIC gorvix_platform)
add_dependencies(gorvix_resources gorvix_res)
