// picture_bytes_test.cpp -- which bytes reach a decoder: PNG and JPEG by their signatures, whole PNG files only,
// and the size their headers claim
#include <gtest/gtest.h>

#include <string>

#include "gfx/picture_bytes.h"

namespace {

// Views the string's bytes, embedded zeros included, as the uint8_t pointer the functions under
// test take.
const uint8_t* bytesOf(const std::string& bytes)
{
    return reinterpret_cast<const uint8_t*>(bytes.data());
}

PictureFormat formatOf(const std::string& bytes)
{
    return pictureFormat(bytesOf(bytes), bytes.size());
}

bool complete(const std::string& bytes)
{
    return pngChunksComplete(bytesOf(bytes), bytes.size());
}

// The eight-byte PNG signature every PNG case starts from, and that several cases cut short or
// alter.
const std::string pngSignature("\x89PNG\r\n\x1A\n", 8);

// One PNG chunk: big-endian length, type, data, and a CRC (never checked here).
std::string chunk(const char* type, const std::string& data, uint32_t length)
{
    // The length goes most significant byte first: 13 becomes 00 00 00 0D.
    std::string bytes;
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes += static_cast<char>(length >> shift & 0xFF);
    // The four CRC bytes only fill their slot; nothing here computes a CRC.
    return bytes + type + data + "CRC!";
}
std::string chunk(const char* type, const std::string& data)
{
    // The usual case, where the stated length matches the data; the three-argument form lets a
    // chunk claim more than it holds.
    return chunk(type, data, static_cast<uint32_t>(data.size()));
}

TEST(PictureBytes, OnlyPngAndJpegSignaturesNameADecoder)
{
    using F = PictureFormat;
    // The altered signatures show the whole signature is required: PNG needs all eight bytes,
    // while JPEG needs its start marker followed by another marker, so FF D8 alone or FF D8 00 is
    // Other; the bare PNG signature already counts as PNG.
    struct Case {
        const char* what;
        std::string bytes;
        PictureFormat format;
    } cases[] = {
        {"PNG signature and a header chunk", pngSignature + chunk("IHDR", std::string(13, '\1')), F::Png},
        {"PNG signature alone", pngSignature, F::Png},
        {"JPEG with a JFIF segment", std::string("\xFF\xD8\xFF\xE0\0\x10JFIF\0", 11), F::Jpeg},
        {"JPEG with an Exif segment",
         std::string("\xFF\xD8\xFF\xE1\0\x10"
                     "Exif\0\0",
                     12),
         F::Jpeg},
        {"JPEG starting with its tables", std::string("\xFF\xD8\xFF\xDB\0\x43", 6), F::Jpeg},
        {"BMP", std::string("BM\x36\0\0\0\0\0\0\0\x36\0\0\0", 14), F::Other},
        {"GIF", std::string("GIF89a\1\0\1\0", 10), F::Other},
        {"old-style GIF", std::string("GIF87a\1\0\1\0", 10), F::Other},
        {"PCX", std::string("\x0A\x05\x01\x08\0\0\0\0", 8), F::Other},
        {"TGA (no signature: a truecolour header)", std::string("\0\0\x02\0\0\0\0\0\0\0\0\0\1\0\1\0\x18\0", 18),
         F::Other},
        {"XCF", std::string("gimp xcf file\0", 14), F::Other},
        {"LBM", std::string("FORM\0\0\0\x40ILBMBMHD", 16), F::Other},
        {"TIFF, little-endian", std::string("II*\0\x08\0\0\0", 8), F::Other},
        {"TIFF, big-endian", std::string("MM\0*\0\0\0\x08", 8), F::Other},
        {"PNM", std::string("P6\n1 1\n255\n\xFF\0\0", 14), F::Other},
        {"XPM", "/* XPM */\nstatic char", F::Other},
        {"WEBP", std::string("RIFF\x1A\0\0\0WEBPVP8 ", 16), F::Other},
        {"ICO", std::string("\0\0\1\0\1\0\1\1", 8), F::Other},
        {"empty", "", F::Other},
        {"one byte of a PNG signature", "\x89", F::Other},
        {"one byte of a JPEG signature", "\xFF", F::Other},
        {"seven bytes of a PNG signature", pngSignature.substr(0, 7), F::Other},
        {"a PNG signature with a wrong last byte", pngSignature.substr(0, 7) + "\r", F::Other},
        {"a JPEG start-of-image marker alone", "\xFF\xD8", F::Other},
        {"a JPEG start-of-image marker and no marker after it", std::string("\xFF\xD8\0\xE0", 4), F::Other},
        {"text", "forward\nwait 1000\n", F::Other},
    };
    // Compared as ints so a mismatch prints as a number.
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<int>(formatOf(c.bytes)), static_cast<int>(c.format)) << c.what;
}

TEST(PictureBytes, WholePngFilesPassAndPngFilesCutShortDoNot)
{
    // The signature is 8 bytes and the header chunk 4 + 4 + 13 + 4 = 25, so header is 33 bytes;
    // the image chunk adds 52 and the end chunk 12, making whole 97.
    const std::string header = pngSignature + chunk("IHDR", std::string(13, '\1'));
    const std::string image = header + chunk("IDAT", std::string(40, 'x'));
    const std::string whole = image + chunk("IEND", "");
    // Trailing bytes after the end chunk are accepted; a claimed length beyond the bytes present
    // fails, whether 0x7FFFFFF0 or 0xFFFFFFFF; cutting at 33 + 20 = 53 leaves the image chunk 32
    // bytes short; and bytes lacking the signature, the empty string included, are never complete
    // here.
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
        {"whole chunks without the signature", whole.substr(pngSignature.size()), false},
        {"empty", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(complete(c.bytes), c.complete) << c.what;
}

// A JPEG segment: marker code, big-endian length (counting itself), data.
std::string segment(uint8_t code, const std::string& data)
{
    // The length counts its own two bytes but not the marker: 14 data bytes give 16.
    const size_t length = data.size() + 2;
    return std::string{'\xFF', static_cast<char>(code), static_cast<char>(length >> 8),
                       static_cast<char>(length & 0xFF)}
           + data;
}

// A frame header's data: precision 8, height, width, one component.
std::string frame(uint16_t width, uint16_t height)
{
    // Height comes before width, each big-endian, so frame(640, 480) starts 08 01 E0 02 80.
    return std::string{8,
                       static_cast<char>(height >> 8),
                       static_cast<char>(height & 0xFF),
                       static_cast<char>(width >> 8),
                       static_cast<char>(width & 0xFF),
                       1,
                       1,
                       0x11,
                       0};
}

TEST(PictureBytes, TheHeaderSizeIsFoundAsTheDecoderFindsIt)
{
    const std::string soi("\xFF\xD8", 2);
    const std::string app0 = segment(0xE0, std::string("JFIF\0\1\1\0\0\1\0\1\0\0", 14));
    const std::string tables = segment(0xDB, std::string(65, '\2')) + segment(0xC4, std::string(29, '\3'));
    // The scan segment is followed by two entropy-coded bytes and the end-of-image marker FF D9.
    const std::string scan = segment(0xDA, std::string("\1\1\0\0\x3F\0", 6)) + "\x12\x34\xFF\xD9";
    // The header data begins with width 0x320 (800) and height 0x258 (600), four big-endian bytes
    // each.
    std::string pngHeader = pngSignature + chunk("IHDR", std::string("\0\0\x03\x20\0\0\x02\x58\x08\x02\0\0\0", 13));
    // Among the markers used, C0, C1, C2 and C9 count as frame headers, while C4, C8 and CC do
    // not; other segments are stepped over by their length, so a frame header inside APP1 data is
    // never seen, and a scan or end marker before any frame header ends the search without a size.
    struct Case {
        const char* what;
        std::string bytes;
        bool found;
        uint32_t width, height;
    } cases[] = {
        {"PNG header chunk", pngHeader + chunk("IEND", ""), true, 800, 600},
        {"PNG header claiming 2^31 - 1 pixels each way",
         pngSignature + chunk("IHDR", std::string("\x7F\xFF\xFF\xFF\x7F\xFF\xFF\xFF\x08\x02\0\0\0", 13)), true,
         0x7FFFFFFF, 0x7FFFFFFF},
        {"PNG whose first chunk is not the header",
         pngSignature + chunk("tEXt", std::string("a\0b", 3)) + pngHeader.substr(8), false, 0, 0},
        {"PNG cut inside the header", pngHeader.substr(0, 20), false, 0, 0},
        {"baseline JPEG", soi + app0 + tables + segment(0xC0, frame(640, 480)) + scan, true, 640, 480},
        {"progressive JPEG", soi + tables + segment(0xC2, frame(17, 3)) + scan, true, 17, 3},
        {"arithmetic-coded JPEG", soi + segment(0xC9, frame(65535, 65535)) + scan, true, 65535, 65535},
        {"a thumbnail's frame header inside an APP1 segment is skipped",
         soi + segment(0xE1, "Exif\xFF\xC0" + frame(9000, 9000)) + segment(0xC0, frame(320, 200)) + scan, true, 320,
         200},
        {"DHT (C4), JPG (C8) and DAC (CC) are no frame headers",
         soi + segment(0xC4, frame(9000, 9000)) + segment(0xC8, frame(9000, 9000)) + segment(0xCC, frame(9000, 9000))
             + segment(0xC1, frame(5, 7)) + scan,
         true, 5, 7},
        {"stray bytes, fill bytes, stuffed zeros and restart markers before the frame header",
         soi + app0 + std::string("garbage\xFF\0", 9) + "\xFF\xFF\xFF\xD3" + "\xFF\x01" + segment(0xC0, frame(33, 44))
             + scan,
         true, 33, 44},
        {"a scan before any frame header", soi + tables + scan + segment(0xC0, frame(9000, 9000)), false, 0, 0},
        {"the end before any frame header", soi + app0 + "\xFF\xD9" + segment(0xC0, frame(9000, 9000)), false, 0, 0},
        {"a segment that runs past the data", soi + segment(0xE0, std::string(10, 'x')).substr(0, 8), false, 0, 0},
        {"cut inside the frame header", soi + segment(0xC0, frame(9000, 9000)).substr(0, 8), false, 0, 0},
        {"a frame header too short for its size", soi + segment(0xC0, "\x08\x01"), false, 0, 0},
        {"neither PNG nor JPEG", std::string("BM\x36\0\0\0\0\0\0\0\x36\0\0\0", 14), false, 0, 0},
    };
    for (const Case& c : cases) {
        // Zeroed first; the sizes are checked only when a header was found, so what a failed
        // search leaves in them goes untested.
        uint32_t width = 0, height = 0;
        EXPECT_EQ(pictureHeaderSize(bytesOf(c.bytes), c.bytes.size(), width, height), c.found) << c.what;
        if (c.found) {
            EXPECT_EQ(width, c.width) << c.what;
            EXPECT_EQ(height, c.height) << c.what;
        }
    }
}

}  // namespace
