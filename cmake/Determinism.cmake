# Flags that keep float results the same across compilers and optimisation
# levels. g++ 12 at -O2 lets its SLP vectoriser skip the float rounding
# between the cos/sin and the multiply in the car's position update, so the
# vectoriser is switched off where the compiler knows the flag.
include(CheckCXXCompilerFlag)
check_cxx_compiler_flag(-fno-tree-slp-vectorize ZAMBRELLO_HAS_NO_SLP)

function(zambrello_deterministic_float target)
  target_compile_options(${target} PRIVATE -ffp-contract=off -fno-fast-math)
  if(ZAMBRELLO_HAS_NO_SLP)
    target_compile_options(${target} PRIVATE -fno-tree-slp-vectorize)
  endif()
endfunction()
