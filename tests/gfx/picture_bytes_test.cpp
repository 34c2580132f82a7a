// picture_bytes_test.cpp -- telling whole PNG and GIF data from data cut short or with a block longer than the file
#include <gtest/gtest.h>

#include <string>

#include "gfx/picture_bytes.h"

namespace {

bool complete(const std::string& bytes)
{
    return pictureBytesComplete(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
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
        bool complete;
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
        EXPECT_EQ(complete(c.bytes), c.complete) << c.what;
}

TEST(PictureBytes, WholeGifFilesPassAndGifFilesCutShortDoNot)
{
    // 1 x 1 screen with a two-colour table, a graphic control extension, one
    // image with its code size and one data sub-block, and the trailer.
    const std::string screen = std::string("GIF89a\1\0\1\0\x80\0\0", 13) + std::string(6, '\x7F');
    const std::string extension("\x21\xF9\x04\0\0\0\0\0", 8);
    const std::string image = std::string("\x2C\0\0\0\0\1\0\1\0\0", 10) + std::string("\2\2\x44\x01\0", 5);
    const std::string whole = screen + extension + image + "\x3B";
    struct Case {
        const char* what;
        std::string bytes;
        bool complete;
    } cases[] = {
        {"a whole file", whole, true},
        {"an old-style signature", "GIF87a" + whole.substr(6), true},
        {"an image with its own colour table",
         screen + std::string("\x2C\0\0\0\0\1\0\1\0\x80", 10) + std::string(6, '\1') + "\2\2\x44\x01" + '\0' + "\x3B",
         true},
        {"no trailer", screen + extension + image, false},
        {"cut inside the colour table", screen.substr(0, 15), false},
        {"cut inside an extension", screen + extension.substr(0, 5), false},
        {"an extension without its closing sub-block", screen + extension.substr(0, 7), false},
        {"cut inside the image data", whole.substr(0, whole.size() - 4), false},
        {"a sub-block longer than the file", screen + std::string("\x2C\0\0\0\0\1\0\1\0\0\2\xFF\x44", 13), false},
        {"a stray byte between blocks", screen + "H" + image + "\x3B", false},
        {"an image 0 pixels wide", screen + std::string("\x2C\0\0\0\0\0\0\1\0\0\2\2\x44\x01\0\x3B", 16), false},
        {"an image 0 pixels high", screen + std::string("\x2C\0\0\0\0\1\0\0\0\0\2\2\x44\x01\0\x3B", 16), false},
        {"a code size of 12", screen + std::string("\x2C\0\0\0\0\1\0\1\0\0\x0C\2\x44\x01\0\x3B", 16), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(complete(c.bytes), c.complete) << c.what;
}

TEST(PictureBytes, OtherDataIsLeftToSdlImage)
{
    for (const std::string& bytes : {std::string(), std::string("\xFF\xD8\xFF\xE0\0\x10JFIF", 10),
                                     std::string("BM\x36\0\0\0", 6), pngSignature.substr(0, 7),
                                     std::string("GIF8")})
        EXPECT_TRUE(complete(bytes)) << bytes.size() << " bytes";
}

}  // namespace
