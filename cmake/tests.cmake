# Each folder under tests/, bench/ and fuzz/ brings its own CMakeLists.txt.
find_package(GTest REQUIRED)
include(GoogleTest)
# The Python tests import their shared harness (tests/support/harness.py) from this path.
set(GORVIX_PYTHON_TEST_PATH "PYTHONPATH=path_list_prepend:${CMAKE_SOURCE_DIR}/tests/support")
foreach(top tests bench fuzz)
  file(GLOB subdirs CONFIGURE_DEPENDS LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/${top}/*)
  foreach(dir IN LISTS subdirs)
    if(IS_DIRECTORY ${dir} AND EXISTS ${dir}/CMakeLists.txt)
      file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${dir})
      add_subdirectory(${dir} ${CMAKE_BINARY_DIR}/${rel})
    endif()
  endforeach()
endforeach()
