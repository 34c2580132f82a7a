// decimal_number.cpp -- reading a number the way atoi does, without its overflow
#include "vehicle/decimal_number.h"

#include <cstdlib>

int32_t readDecimalInt32(const char* text)
{
    // strtoll saturates instead of overflowing, and every int32 fits in it.
    const long long value = strtoll(text, nullptr, 10);
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}
