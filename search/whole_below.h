// whole_below.h -- the whole number at or below a value, without a library call
#pragma once

#include <cstdint>

// For values well within 64 bits. Without SSE4.1 (the build targets plain
// x86-64) std::floor is a call, and the search floors a few values for
// every car it steps.
inline int64_t wholeBelow(double value)
{
    const int64_t truncated = static_cast<int64_t>(value);
    return truncated - (value < static_cast<double>(truncated));
}
