// picture_bytes_test.cpp -- the picture data never handed to SDL_image: PNG cut short, GIF
#include <gtest/gtest.h>

#include <string>

#include "gfx/picture_bytes.h"

namespace {

bool readable(const std::string& bytes)
{
    return pictureBytesReadable(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

const std::string pngSignature("\x89PNG\r\n\x1A\n", 8);

// One PNG chunk: big-endian length, type, data, and a CRC (never checked here).
std::string chunk(const char* type, const std::string& data, uint32_t length)
{
    std::string bytes;
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes += static_cast<char>(length >> shift & 0xFF);
    return bytes + type + data + "CRC!";
}
std::string chunk(const char* type, const std::string& data)
{
    return chunk(type, data, static_cast<uint32_t>(data.size()));
}

TEST(PictureBytes, WholePngFilesPassAndPngFilesCutShortDoNot)
{
    const std::string header = pngSignature + chunk("IHDR", std::string(13, '\1'));
    const std::string image = header + chunk("IDAT", std::string(40, 'x'));
    const std::string whole = image + chunk("IEND", "");
    struct Case {
        const char* what;
        std::string bytes;
        bool readable;
    } cases[] = {
        {"a whole file", whole, true},
        {"bytes after the end chunk", whole + "trailing", true},
        {"an empty image chunk", header + chunk("IDAT", "") + chunk("IEND", ""), true},
        {"no end chunk", image, false},
        {"cut inside the image data", whole.substr(0, header.size() + 20), false},
        {"cut inside the end chunk's CRC", whole.substr(0, whole.size() - 1), false},
        {"cut inside a chunk header", image + std::string("\0\0\0", 3), false},
        {"the signature alone", pngSignature, false},
        {"a chunk that claims 2 GB", header + chunk("IDAT", "xyz", 0x7FFFFFF0) + chunk("IEND", ""), false},
        {"a length past the format's limit", header + chunk("IDAT", "xyz", 0xFFFFFFFF) + chunk("IEND", ""), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readable(c.bytes), c.readable) << c.what;
}

TEST(PictureBytes, GifFilesAreNeverRead)
{
    const std::string screen = std::string("\1\0\1\0\0\0\0", 7);
    const std::string image = std::string("\x2C\0\0\0\0\1\0\1\0\0\2\2\x44\x01\0\x3B", 16);
    EXPECT_FALSE(readable("GIF89a" + screen + image)) << "a whole GIF";
    EXPECT_FALSE(readable("GIF87a" + screen + image)) << "a whole old-style GIF";
    EXPECT_FALSE(readable("GIF89a")) << "a GIF signature alone";
}

TEST(PictureBytes, OtherDataIsLeftToSdlImage)
{
    for (const std::string& bytes : {std::string(), std::string("\xFF\xD8\xFF\xE0\0\x10JFIF", 10),
                                     std::string("BM\x36\0\0\0", 6), pngSignature.substr(0, 7),
                                     std::string("GIF8")})
        EXPECT_TRUE(readable(bytes)) << bytes.size() << " bytes";
}

}  // namespace
