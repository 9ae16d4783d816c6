# game_module(<target> [DEPS <libs...>])
# A static library of every .cpp/.c in the calling folder (not recursing), so a folder's
# owner can add files without touching the build. main.cpp files are left out. A folder
# without sources is an error.
function(game_module target)
  cmake_parse_arguments(GM "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  if(NOT srcs)
    message(FATAL_ERROR "${target}: no sources in ${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  add_library(${target} STATIC ${srcs})
  target_link_libraries(${target} PUBLIC ${GM_DEPS})
endfunction()

# game_test(<name> <sources...> [LIBS <libs...>] [LABELS <labels>])
# A GoogleTest executable registered with CTest, run from its build folder. Every test is named
# after the folder of the unit it tests, then what it checks: tests/platform/d3d8 gives
# "platform_d3d8_<name>", tests/app gives "app_<name>" (a name already starting with the
# folder's prefix is kept as it is). The executable has the same name as the test.
function(game_test name)
  cmake_parse_arguments(GT "" "" "LIBS;LABELS" ${ARGN})
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" prefix "${folder}")
  if(NOT name MATCHES "^${prefix}_")
    set(name ${prefix}_${name})
  endif()
  add_executable(${name} ${GT_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${GT_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT
                       "GAME_DIR=${GAME_DIR};TEST_SRC_DIR=${CMAKE_SOURCE_DIR};${TENNIS_SANITIZER_ENV}")
  if(GT_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${GT_LABELS}")
  endif()
  # No test may hold up a whole run: one that hangs fails after 15 minutes (longer in the
  # sanitizer builds, by the factor their programs are slower).
  set(timeout 900)
  if(TENNIS_SANITIZER_ENV MATCHES "TENNIS_TEST_PATIENCE=([0-9]+)")
    math(EXPR timeout "900 * ${CMAKE_MATCH_1}")
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${timeout})
  set(GAME_TEST_TARGET ${name} PARENT_SCOPE)
endfunction()

# game_benchmark(<name> <sources...> LIBS <libs...>): a Google Benchmark executable (not a test).
function(game_benchmark name)
  cmake_parse_arguments(GB "" "" "LIBS" ${ARGN})
  if(NOT TENNIS_BENCHMARKS)
    return()
  endif()
  find_package(benchmark REQUIRED)
  add_executable(${name} ${GB_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${GB_LIBS} benchmark::benchmark Threads::Threads)
endfunction()

# game_test_beside_sound_component(<target>)
# The game loads its sound component from the program's own folder: a test program that
# makes sound objects finds it through a link beside it, so a rebuilt component is the one
# it loads.
function(game_test_beside_sound_component target)
  add_dependencies(${target} Tonbrel)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E create_symlink $<TARGET_FILE:Tonbrel> $<TARGET_FILE_DIR:${target}>/libTonbrel.so)
endfunction()
