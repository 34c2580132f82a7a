// picture_bytes.cpp -- telling a whole PNG or GIF file from one cut short, before SDL_image reads it
//
// PNG: an 8-byte signature, then chunks of a 4-byte big-endian data length, a
// 4-byte type, the data and a 4-byte CRC; the last chunk is IEND.
// GIF: a 6-byte signature, a 7-byte screen descriptor and its optional colour
// table, then blocks: extensions (0x21, a label, sub-blocks), images (0x2C, a
// 9-byte descriptor, an optional colour table, the code size, sub-blocks) and
// the trailer 0x3B. Sub-blocks are a length byte and that many bytes, up to a
// length of 0. An image is at least 1 x 1: SDL_image crashes on an empty one.
#include "gfx/picture_bytes.h"

#include <cstring>

namespace {

// The bytes still unread, never read past.
struct Reader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;

    bool has(size_t count) const { return size - at >= count; }
    bool skip(size_t count)
    {
        if (!has(count))
            return false;
        at += count;
        return true;
    }
    bool byte(uint8_t& value)
    {
        if (!has(1))
            return false;
        value = data[at++];
        return true;
    }
};

bool startsWith(const uint8_t* data, size_t size, const char* signature, size_t length)
{
    return size >= length && memcmp(data, signature, length) == 0;
}

bool pngComplete(Reader bytes)
{
    constexpr uint32_t largestChunkLength = 0x7FFFFFFF;  // the format's own limit
    bytes.skip(8);
    while (bytes.has(8)) {
        const uint8_t* header = bytes.data + bytes.at;
        const uint32_t length = static_cast<uint32_t>(header[0]) << 24 | static_cast<uint32_t>(header[1]) << 16
                                | static_cast<uint32_t>(header[2]) << 8 | header[3];
        const bool last = memcmp(header + 4, "IEND", 4) == 0;
        if (length > largestChunkLength || !bytes.skip(8 + static_cast<size_t>(length) + 4))
            return false;
        if (last)
            return true;
    }
    return false;
}

// The format's limit for the starting code size of an image's data;
// SDL_image overruns its code table with larger ones.
constexpr uint8_t largestGifCodeSize = 8;

bool gifSubBlocks(Reader& bytes)
{
    uint8_t length;
    do {
        if (!bytes.byte(length) || !bytes.skip(length))
            return false;
    } while (length != 0);
    return true;
}

// Bit 7 of the flags says a colour table of 3 x 2^(bits 0-2 + 1) bytes follows.
bool gifColourTable(Reader& bytes, uint8_t flags)
{
    return (flags & 0x80) == 0 || bytes.skip(3u << ((flags & 7) + 1));
}

bool gifComplete(Reader bytes)
{
    bytes.skip(6);
    if (!bytes.has(7))
        return false;
    const uint8_t screenFlags = bytes.data[bytes.at + 4];
    bytes.skip(7);
    if (!gifColourTable(bytes, screenFlags))
        return false;
    uint8_t block;
    while (bytes.byte(block)) {
        if (block == 0x3B)
            return true;
        if (block == 0x21) {
            if (!bytes.skip(1) || !gifSubBlocks(bytes))
                return false;
        } else if (block == 0x2C) {
            if (!bytes.has(9))
                return false;
            const uint8_t* descriptor = bytes.data + bytes.at;
            const bool empty = (descriptor[4] == 0 && descriptor[5] == 0) || (descriptor[6] == 0 && descriptor[7] == 0);
            uint8_t codeSize;
            if (empty || !bytes.skip(9) || !gifColourTable(bytes, descriptor[8]) || !bytes.byte(codeSize)
                || codeSize > largestGifCodeSize || !gifSubBlocks(bytes))
                return false;
        } else {
            return false;
        }
    }
    return false;
}

}  // namespace

bool pictureBytesComplete(const uint8_t* data, size_t size)
{
    const Reader bytes{data, size};
    if (startsWith(data, size, "\x89PNG\r\n\x1A\n", 8))
        return pngComplete(bytes);
    if (startsWith(data, size, "GIF87a", 6) || startsWith(data, size, "GIF89a", 6))
        return gifComplete(bytes);
    return true;
}
