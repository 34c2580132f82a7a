// png_chunks.cpp -- telling a whole PNG file from one that is cut short, before SDL_image reads it
//
// A PNG file is an 8-byte signature and then chunks: a 4-byte big-endian data
// length, a 4-byte type, the data and a 4-byte CRC. The last chunk is IEND.
#include "gfx/png_chunks.h"

#include <cstring>

namespace {

const uint8_t pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr size_t chunkHeaderBytes = 8;  // length and type
constexpr size_t chunkCrcBytes = 4;
constexpr uint32_t largestChunkLength = 0x7FFFFFFF;  // the PNG format's own limit

uint32_t bigEndian32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8
           | p[3];
}

}  // namespace

bool pngChunksComplete(const uint8_t* data, size_t size)
{
    if (size < sizeof pngSignature || memcmp(data, pngSignature, sizeof pngSignature) != 0)
        return true;
    size_t at = sizeof pngSignature;
    while (size - at >= chunkHeaderBytes) {
        const uint32_t length = bigEndian32(data + at);
        if (length > largestChunkLength || size - at - chunkHeaderBytes < static_cast<size_t>(length) + chunkCrcBytes)
            return false;
        const bool last = memcmp(data + at + 4, "IEND", 4) == 0;
        at += chunkHeaderBytes + length + chunkCrcBytes;
        if (last)
            return true;
    }
    return false;
}
