// picture_bytes.cpp -- which decoder, if any, the bytes of a picture file may be given
//
// A PNG file is an 8-byte signature and then chunks: a 4-byte big-endian data
// length, a 4-byte type, the data and a 4-byte CRC. The first chunk is IHDR,
// width and height first; the last is IEND.
//
// A JPEG file is a sequence of markers, FF and a code byte. All but SOI (D8),
// EOI (D9), RST0-7 (D0-D7) and TEM (01) start a segment whose 2-byte
// big-endian length counts itself. FF bytes before a code are fill; FF 00 is
// data. The frame headers SOF0-SOF15 (C0-CF, but for DHT C4, JPG C8 and DAC
// CC) hold the precision, then the height and the width, 2 bytes each.
#include "gfx/picture_bytes.h"

#include <cstring>

namespace {

const char pngSignature[] = "\x89PNG\r\n\x1A\n";
constexpr size_t pngSignatureBytes = 8;
const char jpegSignature[] = "\xFF\xD8\xFF";
constexpr size_t jpegSignatureBytes = 3;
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

uint32_t bigEndian16(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) << 8 | p[1];
}

bool pngHeaderSize(const uint8_t* data, size_t size, uint32_t& width, uint32_t& height)
{
    const size_t headerAt = pngSignatureBytes + chunkHeaderBytes;
    if (size < headerAt + 8 || memcmp(data + pngSignatureBytes + 4, "IHDR", 4) != 0)
        return false;
    width = bigEndian32(data + headerAt);
    height = bigEndian32(data + headerAt + 4);
    return true;
}

bool isFrameHeader(uint8_t code)
{
    return code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
}

bool standsAlone(uint8_t code)
{
    return code == 0x01 || (code >= 0xD0 && code <= 0xD9);
}

// Libjpeg reads segments up to the frame header, or up to the first scan
// (SOS, DA) or the end (EOI, D9), where it gives up without one.
bool jpegHeaderSize(const uint8_t* data, size_t size, uint32_t& width, uint32_t& height)
{
    size_t at = 2;  // after SOI
    while (true) {
        while (at < size && data[at] != 0xFF)
            ++at;
        while (at < size && data[at] == 0xFF)
            ++at;
        if (at >= size)
            return false;
        const uint8_t code = data[at++];
        if (code == 0x00 || (standsAlone(code) && code != 0xD9))
            continue;
        if (code == 0xD9 || code == 0xDA || size - at < 2)
            return false;
        const size_t length = bigEndian16(data + at);
        if (isFrameHeader(code)) {
            if (length < 7 || size - at < 7)
                return false;
            height = bigEndian16(data + at + 3);
            width = bigEndian16(data + at + 5);
            return true;
        }
        at += length;
    }
}

}  // namespace

PictureFormat pictureFormat(const uint8_t* data, size_t size)
{
    if (startsWith(data, size, pngSignature, pngSignatureBytes))
        return PictureFormat::Png;
    if (startsWith(data, size, jpegSignature, jpegSignatureBytes))
        return PictureFormat::Jpeg;
    return PictureFormat::Other;
}

bool pictureHeaderSize(const uint8_t* data, size_t size, uint32_t& width, uint32_t& height)
{
    switch (pictureFormat(data, size)) {
    case PictureFormat::Png:
        return pngHeaderSize(data, size, width, height);
    case PictureFormat::Jpeg:
        return jpegHeaderSize(data, size, width, height);
    default:
        return false;
    }
}

bool pngChunksComplete(const uint8_t* data, size_t size)
{
    if (!startsWith(data, size, pngSignature, pngSignatureBytes))
        return false;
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
