# Shared build settings: warnings, sanitizers and helpers for tests and benchmarks.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json REQUIRED)

add_library(rodovia_options INTERFACE)
target_compile_options(rodovia_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wno-missing-field-initializers)
# GCC 12 reports impossible overlaps in std::string concatenation at -O2 (a known false positive of its
# -Wrestrict); the optimised game build would print them to every player who builds it.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(rodovia_options INTERFACE -Wno-restrict)
endif()
if(RODOVIA_WERROR)
  target_compile_options(rodovia_options INTERFACE -Werror)
endif()
add_library(rodovia_test_options INTERFACE)
if(RODOVIA_SANITIZE)
  # The test build compiles the tests' and benchmarks' own sources at -Og: under the sanitizers that is about
  # a third less compile time than -O1 (most of a two-core CI run is compiling), and the code they test keeps
  # the build's level.
  target_compile_options(rodovia_test_options INTERFACE -Og)
  target_compile_options(rodovia_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  # GCC 12's flow-based warnings misfire on sanitizer-instrumented standard-library code (memset bounds of
  # 2^64-4 and the like); the sanitizers check those accesses at run time instead.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(rodovia_options INTERFACE -Wno-stringop-overflow -Wno-restrict -Wno-array-bounds
                                                     -Wno-maybe-uninitialized)
  endif()
  target_link_options(rodovia_options INTERFACE -fsanitize=address,undefined)
endif()

# Third-party libraries are included as system headers so their warnings never fail our build.
function(rodovia_pkg name module)
  if(NOT TARGET pkg::${name})
    pkg_check_modules(${name} REQUIRED IMPORTED_TARGET GLOBAL ${module})
    add_library(pkg::${name} ALIAS PkgConfig::${name})
    get_target_property(_inc PkgConfig::${name} INTERFACE_INCLUDE_DIRECTORIES)
    if(_inc)
      set_target_properties(PkgConfig::${name} PROPERTIES INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${_inc}")
    endif()
  endif()
endfunction()

# rodovia_library(NAME SOURCES ... DEPS ...): a library of our own code. Static for the game (one binary to
# ship); the test build makes them shared, so its many test and benchmark executables do not each carry a
# sanitized copy of the whole engine and game (minutes of linking and gigabytes of disk per build).
function(rodovia_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(RODOVIA_SHARED_LIBS)
    add_library(${name} SHARED ${ARG_SOURCES})
  else()
    add_library(${name} STATIC ${ARG_SOURCES})
  endif()
  target_link_libraries(${name} PUBLIC rodovia_options ${ARG_DEPS})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/engine/include ${PROJECT_SOURCE_DIR})
endfunction()

# rodovia_test(NAME SOURCES ... DEPS ... [SLOW]): one GoogleTest executable, registered with CTest. A SLOW
# test (a scenario of half a minute or more under the sanitizers) starts before the quick ones, so a run on
# few cores does not end waiting for it alone (a fresh CI machine has no timings from earlier runs).
function(rodovia_test name)
  cmake_parse_arguments(ARG "SLOW" "TIMEOUT" "SOURCES;DEPS" ${ARGN})
  find_package(GTest REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE rodovia_options rodovia_test_options ${ARG_DEPS} GTest::gtest GTest::gtest_main
                                        GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE RODOVIA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             RODOVIA_BINARY_DIR="${PROJECT_BINARY_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  if(ARG_SLOW)
    set_tests_properties(${name} PROPERTIES COST 1000)
  endif()

  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 600)
  endif()
  # intercept_tls_get_addr=0: the leak checker's walk over the GL driver's dynamic thread-local blocks can
  # crash at exit depending on memory layout (a sanitizer runtime bug); the leak check itself stays on.
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp;UBSAN_OPTIONS=print_stacktrace=1;SDL_VIDEODRIVER=offscreen;ALSOFT_DRIVERS=null;RODOVIA_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# rodovia_bench(NAME SOURCES ... DEPS ...): a Google Benchmark executable; CI only smoke-runs it.
function(rodovia_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE rodovia_options rodovia_test_options ${ARG_DEPS} benchmark::benchmark)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE RODOVIA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  if(RODOVIA_TESTS)
    add_test(NAME smoke_${name} COMMAND ${name} --benchmark_min_time=0.001 --benchmark_filter=.)
    set_tests_properties(smoke_${name} PROPERTIES TIMEOUT 300 LABELS bench
      ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp;SDL_VIDEODRIVER=offscreen;ALSOFT_DRIVERS=null;RODOVIA_SMOKE=1;RODOVIA_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  endif()
endfunction()
