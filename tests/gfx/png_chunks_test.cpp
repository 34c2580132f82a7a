// png_chunks_test.cpp -- telling whole PNG data from data cut short or with a chunk longer than the file
#include <gtest/gtest.h>

#include <string>

#include "gfx/png_chunks.h"

namespace {

// The eight-byte PNG signature that the cases build on and cut.
const std::string signature("\x89PNG\r\n\x1A\n", 8);

// One chunk: big-endian length, type, data, and a CRC (never checked here).
std::string chunk(const char* type, const std::string& data, uint32_t length)
{
    // Big-endian length first, then type, data and four filler bytes in the CRC's place.
    std::string bytes;
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes += static_cast<char>(length >> shift & 0xFF);
    return bytes + type + data + "CRC!";
}
std::string chunk(const char* type, const std::string& data)
{
    return chunk(type, data, static_cast<uint32_t>(data.size()));
}

bool complete(const std::string& bytes)
{
    return pngChunksComplete(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

TEST(PngChunks, WholeFilesPassAndFilesCutShortDoNot)
{
    // header is 33 bytes (8 + 25), image adds a 52-byte data chunk, and whole adds a 12-byte end
    // chunk.
    const std::string header = signature + chunk("IHDR", std::string(13, '\1'));
    const std::string image = header + chunk("IDAT", std::string(40, 'x'));
    const std::string whole = image + chunk("IEND", "");
    // Unlike the PNG cases, data that doesn't start with the full signature counts as complete,
    // the seven-byte signature included, so only data presenting itself as PNG can be rejected.
    struct Case {
        const char* what;
        std::string bytes;
        bool complete;
    } cases[] = {
        {"a whole file", whole, true},
        {"bytes after the end chunk", whole + "trailing", true},
        {"an empty image chunk", header + chunk("IDAT", "") + chunk("IEND", ""), true},
        {"no end chunk", image, false},
        {"cut inside the image data", whole.substr(0, header.size() + 20), false},
        {"cut inside the end chunk's CRC", whole.substr(0, whole.size() - 1), false},
        {"cut inside a chunk header", image + std::string("\0\0\0", 3), false},
        {"the signature alone", signature, false},
        {"a chunk that claims 2 GB", header + chunk("IDAT", "xyz", 0x7FFFFFF0) + chunk("IEND", ""), false},
        {"a length past the format's limit", header + chunk("IDAT", "xyz", 0xFFFFFFFF) + chunk("IEND", ""), false},
        // Not PNG data: nothing to say about it, SDL_image decides.
        {"empty", "", true},
        {"a JPEG", std::string("\xFF\xD8\xFF\xE0\0\x10JFIF", 10), true},
        {"a signature cut short", signature.substr(0, 7), true},
    };
    // Each failure names its case.
    for (const Case& c : cases)
        EXPECT_EQ(complete(c.bytes), c.complete) << c.what;
}

}  // namespace
