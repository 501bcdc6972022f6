# Fuzz targets. Each fuzz/<name>/ calls gorvix_fuzz_target(<name> <sources...>) and keeps
# a seed corpus of real files in fuzz/<name>/corpus/.
#
# In the ordinary build each target is a small program that feeds its corpus to the
# parser (test fuzz_replay_<name>). `make test` also builds the targets with clang,
# libFuzzer and the address and undefined-behaviour sanitizers in build/fuzz and runs
# each for a few seconds (tests fuzz_run_<name>); `make fuzz` runs them for longer.
set(GORVIX_FUZZ_SECONDS 3 CACHE STRING "How long each fuzz target runs in the test suite")

function(gorvix_fuzz_target name)
  set(corpus ${CMAKE_CURRENT_SOURCE_DIR}/corpus)
  if(GORVIX_FUZZ)
    add_executable(fuzz_${name} ${ARGN})
    target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    gorvix_link_headless(fuzz_${name})
    set_target_properties(fuzz_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
    add_dependencies(fuzz_targets fuzz_${name})
  else()
    add_executable(fuzz_replay_${name} ${ARGN} ${CMAKE_SOURCE_DIR}/fuzz/driver/replay_main.cpp)
    gorvix_link_headless(fuzz_replay_${name})
    add_test(NAME fuzz_replay_${name} COMMAND fuzz_replay_${name} ${corpus})
    if(GORVIX_FUZZ_IN_TESTS)
      set(work ${CMAKE_BINARY_DIR}/fuzz-work/${name})
      add_test(NAME fuzz_run_${name}
        COMMAND ${CMAKE_COMMAND} -DBINARY=${CMAKE_BINARY_DIR}/fuzz/fuzz_${name} -DCORPUS=${corpus}
                -DWORK=${work} -DSECONDS=${GORVIX_FUZZ_SECONDS} -P ${CMAKE_SOURCE_DIR}/cmake/fuzz_run.cmake)
      set_tests_properties(fuzz_run_${name} PROPERTIES FIXTURES_REQUIRED fuzz_binaries TIMEOUT 300)
    endif()
  endif()
endfunction()

if(GORVIX_FUZZ)
  add_custom_target(fuzz_targets)
elseif(GORVIX_FUZZ_IN_TESTS)
  find_program(CLANGXX NAMES clang++ clang++-14)
  find_program(CLANG NAMES clang clang-14)
  add_test(NAME fuzz_build
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR} -DBUILD=${CMAKE_BINARY_DIR}/fuzz
            -DCC=${CLANG} -DCXX=${CLANGXX} -P ${CMAKE_SOURCE_DIR}/cmake/fuzz_build.cmake)
  set_tests_properties(fuzz_build PROPERTIES FIXTURES_SETUP fuzz_binaries TIMEOUT 900)
endif()
