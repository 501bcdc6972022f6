# The native Windows program: the game's folders and its resource script, built against
# the system's own headers and libraries. None of platform/, no SDL and no tests go in.
set(GORVIX_RC windres CACHE STRING "The resource compiler: windres or llvm-rc")
set_property(CACHE GORVIX_RC PROPERTY STRINGS windres llvm-rc)

file(GLOB RESOURCE_INPUTS CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/resources/*.rc ${CMAKE_SOURCE_DIR}/resources/*.h ${CMAKE_SOURCE_DIR}/resources/*.manifest
  ${CMAKE_SOURCE_DIR}/resources/bitmaps/*.bmp ${CMAKE_SOURCE_DIR}/resources/*.ico)
list(APPEND RESOURCE_INPUTS ${CMAKE_BINARY_DIR}/generated/gorvix_version.h)

# resources/<script>.rc compiled by windres or llvm-rc into an object the linker takes:
# gorvix.rc, the game's own, or gorvix_windows.rc, those with what only the Windows
# program carries.
function(gorvix_resource_object tool script out)
  set(object ${CMAKE_BINARY_DIR}/${script}_rc_${tool}.o)
  set(includes -I ${CMAKE_SOURCE_DIR}/resources -I ${CMAKE_BINARY_DIR}/generated)
  if(tool STREQUAL "windres")
    add_custom_command(
      OUTPUT ${object}
      COMMAND ${CMAKE_RC_COMPILER} ${includes} -O coff -o ${object} ${CMAKE_SOURCE_DIR}/resources/${script}.rc
      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/resources
      DEPENDS ${RESOURCE_INPUTS}
      COMMENT "Compiling resources/${script}.rc with windres"
      VERBATIM)
  elseif(tool STREQUAL "llvm-rc")
    find_program(LLVM_RC NAMES llvm-rc llvm-rc-14 REQUIRED)
    find_program(LLVM_CVTRES NAMES llvm-cvtres llvm-cvtres-14 PATHS /usr/lib/llvm-14/bin REQUIRED)
    # llvm-rc preprocesses for an MSVC target, so it is told where the system headers are.
    set(system_includes)
    foreach(dir IN LISTS CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
      if(EXISTS ${dir}/winresrc.h)
        list(APPEND system_includes -I ${dir})
      endif()
    endforeach()
    if(NOT system_includes)
      message(FATAL_ERROR "no winresrc.h among the compiler's include folders")
    endif()
    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
      set(machine X86)
    else()
      set(machine X64)
    endif()
    add_custom_command(
      OUTPUT ${object}
      # Dash options and "--" keep an absolute path from being read as an option.
      COMMAND ${LLVM_RC} ${system_includes} ${includes}
              -FO ${CMAKE_BINARY_DIR}/${script}_llvm.res -- ${CMAKE_SOURCE_DIR}/resources/${script}.rc
      COMMAND ${LLVM_CVTRES} -machine:${machine} -out:${object} ${CMAKE_BINARY_DIR}/${script}_llvm.res
      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/resources
      DEPENDS ${RESOURCE_INPUTS}
      COMMENT "Compiling resources/${script}.rc with llvm-rc"
      VERBATIM)
  else()
    message(FATAL_ERROR "the resource compiler must be windres or llvm-rc, not ${tool}")
  endif()
  set(${out} ${object} PARENT_SCOPE)
endfunction()

gorvix_sources(GAME_SOURCES ${GORVIX_GAME_FOLDERS})
# Objects, not an archive: the entry point WinMain is among them.
add_library(gorvix_game OBJECT ${GAME_SOURCES})
target_include_directories(gorvix_game PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(gorvix_game PUBLIC ddraw dinput dxguid dsound winmm gdi32 user32)
# One file that runs on any Windows without the compiler's run-time libraries beside it.
target_link_options(gorvix_game INTERFACE -static)

gorvix_resource_object(${GORVIX_RC} gorvix_windows GORVIX_WINDOWS_RC_OBJECT)
add_executable(gorvix WIN32 ${GORVIX_WINDOWS_RC_OBJECT})
target_link_libraries(gorvix PRIVATE gorvix_game)
set_target_properties(gorvix PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR} LINKER_LANGUAGE CXX)

# The same program with the other compiler's resources, for the tests: both must work.
if(GORVIX_RC STREQUAL "windres")
  set(other_rc llvm-rc)
else()
  set(other_rc windres)
endif()
gorvix_resource_object(${other_rc} gorvix_windows GORVIX_OTHER_RC_OBJECT)
add_executable(gorvix_other_rc WIN32 EXCLUDE_FROM_ALL ${GORVIX_OTHER_RC_OBJECT})
target_link_libraries(gorvix_other_rc PRIVATE gorvix_game)
set_target_properties(gorvix_other_rc PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR} LINKER_LANGUAGE CXX
                      OUTPUT_NAME gorvix-${other_rc})

# The zip a player unpacks anywhere: gorvix.exe with resource/ beside it, a readme and
# the licence (with Windows' line ends), every file dated the release's day.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(GORVIX_ZIP_ARCH i686)
else()
  set(GORVIX_ZIP_ARCH x86_64)
endif()
set(GORVIX_ZIP ${CMAKE_BINARY_DIR}/gorvix-${PROJECT_VERSION}-windows-${GORVIX_ZIP_ARCH}.zip)
configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/README.txt.in ${CMAKE_BINARY_DIR}/zip-text/README.txt
               @ONLY NEWLINE_STYLE CRLF)
configure_file(${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_BINARY_DIR}/zip-text/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
file(GLOB RUNTIME_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resource/*)
add_custom_command(
  OUTPUT ${GORVIX_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_BINARY_DIR}/dist
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/dist/gorvix
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:gorvix> ${CMAKE_BINARY_DIR}/zip-text/README.txt
          ${CMAKE_BINARY_DIR}/zip-text/LICENSE.txt ${CMAKE_BINARY_DIR}/dist/gorvix/
  COMMAND ${CMAKE_STRIP} ${CMAKE_BINARY_DIR}/dist/gorvix/gorvix.exe
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/resource ${CMAKE_BINARY_DIR}/dist/gorvix/resource
  COMMAND ${CMAKE_COMMAND} -E rm -f ${GORVIX_ZIP}
  COMMAND ${CMAKE_COMMAND} -E chdir ${CMAKE_BINARY_DIR}/dist
          ${CMAKE_COMMAND} -E tar cf ${GORVIX_ZIP} --format=zip "--mtime=${GORVIX_RELEASE_DATE} 00:00:00Z" gorvix
  DEPENDS gorvix ${RUNTIME_FILES} ${CMAKE_BINARY_DIR}/zip-text/README.txt ${CMAKE_BINARY_DIR}/zip-text/LICENSE.txt
  COMMENT "Packing gorvix-${PROJECT_VERSION}-windows-${GORVIX_ZIP_ARCH}.zip"
  VERBATIM)
add_custom_target(dist DEPENDS ${GORVIX_ZIP} COMMAND ${CMAKE_COMMAND} -E echo ${GORVIX_ZIP} VERBATIM)

# The replay driver and the tests under Wine, when asked for.
if(GORVIX_TESTS)
  enable_testing()
  add_subdirectory(${CMAKE_SOURCE_DIR}/tests/windows ${CMAKE_BINARY_DIR}/tests/windows)
endif()
