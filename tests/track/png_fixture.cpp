// png_fixture.cpp -- writing small PNG files for the mask loader's tests
//
// The image data goes into stored (uncompressed) deflate blocks, so no
// compression library is needed; every PNG reader accepts them.
#include "png_fixture.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace {

// Computes the CRC-32 that PNG stores after each chunk, one bit at a time, with no lookup table;
// the crc argument lets a running value be continued.
uint32_t crc32(const uint8_t* data, size_t length, uint32_t crc = 0)
{
    crc = ~crc;
    for (size_t i = 0; i < length; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// Adler-32, which a zlib stream carries after its deflate data; both sums stay below 65521.
uint32_t adler32(const std::vector<uint8_t>& data)
{
    uint32_t a = 1, b = 0;
    for (uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

void putBigEndian(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

void putChunk(std::vector<uint8_t>& file, const char* type, const std::vector<uint8_t>& data)
{
    // The length counts only the data; the CRC below covers the type and the data but not the
    // length.
    putBigEndian(file, static_cast<uint32_t>(data.size()));
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    file.insert(file.end(), body.begin(), body.end());
    putBigEndian(file, crc32(body.data(), body.size()));
}

// zlib stream of stored blocks, at most 65535 bytes each.
std::vector<uint8_t> storedZlib(const std::vector<uint8_t>& raw)
{
    // Two-byte zlib header, followed by the stored deflate blocks and the Adler-32 of the
    // uncompressed bytes.
    std::vector<uint8_t> out = {0x78, 0x01};
    size_t offset = 0;
    // The do-while always emits at least one block, so even empty input gets a final block. For
    // example, 100000 bytes become a 65535-byte block marked not last, then a 34465-byte block
    // marked last.
    do {
        const size_t length = std::min<size_t>(65535, raw.size() - offset);
        const bool last = offset + length == raw.size();
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<uint8_t>(length));
        out.push_back(static_cast<uint8_t>(length >> 8));
        // The stored block's length is followed by its one's complement, in two little-endian
        // bytes.
        out.push_back(static_cast<uint8_t>(~length));
        out.push_back(static_cast<uint8_t>(~length >> 8));
        out.insert(out.end(), raw.begin() + offset, raw.begin() + offset + length);
        offset += length;
    } while (offset < raw.size());
    putBigEndian(out, adler32(raw));
    return out;
}

}  // namespace

bool writePng(const std::string& path, const RgbPicture& picture, PngKind kind)
{
    const uint8_t colourType = kind == PngKind::Rgb ? 2 : kind == PngKind::Rgba ? 6 : kind == PngKind::Paletted ? 3 : 0;
    std::vector<uint8_t> palette;
    std::map<uint32_t, uint8_t> paletteIndex;
    std::vector<uint8_t> raw;
    for (int y = 0; y < picture.height; ++y) {
        // Each scanline starts with its filter-type byte.
        raw.push_back(0);  // filter: none
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t* p = &picture.rgb[(size_t(y) * picture.width + x) * 3];
            switch (kind) {
            case PngKind::Rgb:
                raw.insert(raw.end(), p, p + 3);
                break;
            case PngKind::Rgba:
                raw.insert(raw.end(), p, p + 3);
                // The alpha byte is 0 for every pixel.
                raw.push_back(0);
                break;
            case PngKind::Paletted: {
                const uint32_t colour = uint32_t(p[0]) << 16 | p[1] << 8 | p[2];
                auto found = paletteIndex.find(colour);
                if (found == paletteIndex.end()) {
                    // A 257th distinct colour fails before any file is opened.
                    if (paletteIndex.size() == 256)
                        return false;
                    // The new index is the count before insertion, so indices follow first
                    // appearance and match the order of the PLTE entries.
                    found = paletteIndex.emplace(colour, static_cast<uint8_t>(paletteIndex.size())).first;
                    palette.insert(palette.end(), p, p + 3);
                }
                raw.push_back(found->second);
                break;
            }
            case PngKind::Grey:
                raw.push_back(p[0]);
                break;
            }
        }
    }

    std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    putBigEndian(header, static_cast<uint32_t>(picture.width));
    putBigEndian(header, static_cast<uint32_t>(picture.height));
    // Bit depth 8, then compression, filter and interlace methods all 0.
    header.insert(header.end(), {8, colourType, 0, 0, 0});
    putChunk(file, "IHDR", header);
    if (kind == PngKind::Paletted)
        putChunk(file, "PLTE", palette);
    putChunk(file, "IDAT", storedZlib(raw));
    putChunk(file, "IEND", {});

    FILE* out = fopen(path.c_str(), "wb");
    if (!out)
        return false;
    const bool written = fwrite(file.data(), 1, file.size(), out) == file.size();
    // fclose is checked too, since buffered bytes may fail to reach the file only when it closes.
    return (fclose(out) == 0) && written;
}
