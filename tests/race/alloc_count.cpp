// alloc_count.cpp -- the counting operator new of the graphics tests, in the race test binary too
// One definition for both test binaries, each of which links its own folder's sources.
#include "tests/gfx/alloc_count.cpp"  // NOLINT(bugprone-suspicious-include)
