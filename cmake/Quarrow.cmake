# Helpers shared by the subsystem, test and benchmark folders.

# One static library per subsystem folder, built from every source in it.
# RECURSE takes the sources of its subfolders too (the game groups its
# classes by what a player sees), each subfolder an include directory;
# subfolders named in EXCLUDE hold programs, not library code.
function(quarrow_subsystem name)
  cmake_parse_arguments(ARG "RECURSE" "" "DEPENDS;EXCLUDE" ${ARGN})
  if(ARG_RECURSE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    foreach(excluded IN LISTS ARG_EXCLUDE)
      list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${excluded}/")
      list(FILTER headers EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${excluded}/")
    endforeach()
    set(directories ${CMAKE_CURRENT_SOURCE_DIR})
    foreach(file IN LISTS sources headers)
      get_filename_component(directory ${file} DIRECTORY)
      list(APPEND directories ${directory})
    endforeach()
    list(REMOVE_DUPLICATES directories)
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    set(directories ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${directories})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  # Programs that take the whole engine (benchmarks, fuzz targets) link every
  # subsystem in the order they were added.
  set_property(GLOBAL APPEND PROPERTY QUARROW_SUBSYSTEMS ${name})
endfunction()

# Every subsystem library added so far, in dependency order.
function(quarrow_all_subsystems out)
  get_property(libraries GLOBAL PROPERTY QUARROW_SUBSYSTEMS)
  set(${out} ${libraries} PARENT_SCOPE)
endfunction()

# Classes register themselves from static initialisers, which the linker would
# drop from an archive nobody references by symbol: link subsystems whole.
# Libraries come in dependency order (foundation first). A subsystem also
# arrives as a dependency of the ones above it: linking them as plain items,
# dependents first, with a whole-archive override lets CMake place each once.
function(quarrow_link_subsystems target)
  set(libraries ${ARGN})
  list(REVERSE libraries)
  foreach(library IN LISTS libraries)
    target_link_libraries(${target} PRIVATE ${library})
    set_property(TARGET ${target} PROPERTY LINK_LIBRARY_OVERRIDE_${library} WHOLE_ARCHIVE)
  endforeach()
endfunction()

# Environment every test runs in: no blocking message boxes, no sound card,
# and Mesa drawing on the calling thread (its worker threads only compete
# with the test shards, and LeakSanitizer's stop at exit sometimes crashed
# while they were ending).
set(QUARROW_TEST_ENVIRONMENT
  QUARROW_HEADLESS=1
  ALSOFT_DRIVERS=null
  SDL_AUDIODRIVER=dummy
  LP_NUM_THREADS=0)

# LeakSanitizer reads the bounds of a library's dynamic TLS block from a guess
# at glibc's block header, made whenever the block's address is 16 past a page.
# Under AddressSanitizer's allocator that guess reads a heap chunk's header, and
# the check at exit then scans a wild range and crashes, now and then. Without
# the tracking those blocks still count as reachable: the dynamic linker
# allocated them.
if(QUARROW_SANITIZE)
  list(APPEND QUARROW_TEST_ENVIRONMENT ASAN_OPTIONS=intercept_tls_get_addr=0)
endif()

# One test program per subsystem, run as a few shards: a process per test
# case would cost more than most cases do, above all under the sanitizers,
# and cases running one after another in a process show state leaking
# between them. A failing shard's output names its failing cases.
set(QUARROW_TEST_SHARDS 4)
function(quarrow_test_program name)
  cmake_parse_arguments(ARG "" "" "LIBRARIES" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  quarrow_link_subsystems(${name} ${ARG_LIBRARIES})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests/support)
  # Test code gains little from full optimisation and compiles twice as fast.
  target_compile_options(${name} PRIVATE -O1)
  math(EXPR last "${QUARROW_TEST_SHARDS} - 1")
  foreach(index RANGE ${last})
    add_test(NAME ${name}.${index} COMMAND ${name} --gtest_brief=1)
    set_tests_properties(${name}.${index} PROPERTIES TIMEOUT 600 ENVIRONMENT
      "${QUARROW_TEST_ENVIRONMENT};GTEST_TOTAL_SHARDS=${QUARROW_TEST_SHARDS};GTEST_SHARD_INDEX=${index}")
  endforeach()
endfunction()
