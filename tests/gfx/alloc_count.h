// alloc_count.h -- counts the calls of operator new in the gfx test binary
#pragma once

#include <cstddef>

namespace gltest {

// Calls of any form of operator new since the process started.
size_t allocationCount();
// Blocks from operator new not yet given back through operator delete.
size_t liveAllocationCount();

}  // namespace gltest
