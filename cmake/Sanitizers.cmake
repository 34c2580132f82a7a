# Sanitizers.cmake -- the checked builds: AddressSanitizer with UndefinedBehaviorSanitizer, and libFuzzer
#
# ZAMBRELLO_SANITIZE instruments everything (library, game, tools, tests and
# benchmarks); the first finding ends the process with an error, so a test
# that meets one fails. ZAMBRELLO_FUZZ adds libFuzzer's coverage
# instrumentation on top (clang only) for the targets under fuzz/.
if(ZAMBRELLO_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "ZAMBRELLO_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang")
  endif()
  set(ZAMBRELLO_SANITIZE ON)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

if(ZAMBRELLO_SANITIZE)
  set(ZAMBRELLO_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${ZAMBRELLO_SANITIZER_FLAGS})
  add_link_options(${ZAMBRELLO_SANITIZER_FLAGS})
endif()
