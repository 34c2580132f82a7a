// float_bits.h -- a float's bits and the float of some bits, for the tests that go through floats one bit pattern at a
// time
#pragma once

#include <cstdint>
#include <cstring>

inline uint32_t bitsOf(float value)
{
    uint32_t bits;
    memcpy(&bits, &value, sizeof bits);
    return bits;
}

inline float floatOfBits(uint32_t bits)
{
    float value;
    memcpy(&value, &bits, sizeof value);
    return value;
}
