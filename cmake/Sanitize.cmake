# -DTENNIS_SANITIZE=address,undefined (AddressSanitizer, LeakSanitizer and UBSan) or
# -DTENNIS_SANITIZE=thread (ThreadSanitizer): the whole build instrumented, every test and the
# data generator run with the suppressions of tools/sanitizers/ (leaks and races inside system
# libraries only, each named and explained there). TENNIS_TEST_PATIENCE is the factor by which
# the tests that drive a whole program stretch their time limits and their pacing of input
# (tests/app/ProcessWait.h): about how much slower the instrumented program runs. Use a build
# folder of its own.
set(TENNIS_SANITIZE "" CACHE STRING "Sanitizers for the whole build: address,undefined or thread")
set(TENNIS_SANITIZER_ENV "")
if(TENNIS_SANITIZE)
  set(supp ${CMAKE_SOURCE_DIR}/tools/sanitizers)
  if(TENNIS_SANITIZE STREQUAL "address,undefined" OR TENNIS_SANITIZE STREQUAL "undefined,address")
    set(flags -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    set(TENNIS_SANITIZER_ENV
      "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=0"
      "LSAN_OPTIONS=suppressions=${supp}/lsan.supp:print_suppressions=0"
      "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:suppressions=${supp}/ubsan.supp"
      "TENNIS_TEST_PATIENCE=4")
  elseif(TENNIS_SANITIZE STREQUAL "thread")
    set(flags -fsanitize=thread -fno-omit-frame-pointer)
    set(TENNIS_SANITIZER_ENV
      "TSAN_OPTIONS=suppressions=${supp}/tsan.supp:halt_on_error=1:second_deadlock_stack=1:report_signal_unsafe=0"
      "TENNIS_TEST_PATIENCE=10")
  else()
    message(FATAL_ERROR "TENNIS_SANITIZE: \"${TENNIS_SANITIZE}\" is neither address,undefined nor thread")
  endif()
  add_compile_options(${flags})
  add_link_options(${flags})
  message(STATUS "Sanitizers: ${TENNIS_SANITIZE}")
endif()
