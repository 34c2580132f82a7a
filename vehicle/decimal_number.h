// decimal_number.h -- reading a number the way atoi does, without its overflow
#pragma once

#include <cstdint>

// Optional leading white space and sign, then decimal digits up to the first
// other character; text without leading digits reads as 0. Values beyond the
// int32 range are clamped to it (atoi leaves them undefined).
int32_t readDecimalInt32(const char* text);
