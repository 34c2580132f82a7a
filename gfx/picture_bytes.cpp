// picture_bytes.cpp -- the picture files that are not handed to SDL_image at all
//
// A PNG file is an 8-byte signature and then chunks: a 4-byte big-endian data
// length, a 4-byte type, the data and a 4-byte CRC. The last chunk is IEND.
#include "gfx/picture_bytes.h"

#include <cstring>

namespace {

const char pngSignature[] = "\x89PNG\r\n\x1A\n";
constexpr size_t pngSignatureBytes = 8;
constexpr size_t chunkHeaderBytes = 8;  // length and type
constexpr size_t chunkCrcBytes = 4;
constexpr uint32_t largestChunkLength = 0x7FFFFFFF;  // the format's own limit

bool startsWith(const uint8_t* data, size_t size, const char* signature, size_t length)
{
    return size >= length && memcmp(data, signature, length) == 0;
}

uint32_t bigEndian32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8
           | p[3];
}

bool pngChunksComplete(const uint8_t* data, size_t size)
{
    size_t at = pngSignatureBytes;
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

}  // namespace

bool pictureBytesReadable(const uint8_t* data, size_t size)
{
    if (startsWith(data, size, pngSignature, pngSignatureBytes))
        return pngChunksComplete(data, size);
    return !startsWith(data, size, "GIF87a", 6) && !startsWith(data, size, "GIF89a", 6);
}
