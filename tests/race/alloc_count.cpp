// alloc_count.cpp -- the counting operator new of the graphics tests, in the race test binary too
#include "tests/gfx/alloc_count.cpp"
