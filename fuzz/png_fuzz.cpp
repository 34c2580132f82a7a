// png_fuzz.cpp -- any bytes as a PNG picture file, through the game's reader to SDL_image's PNG decoder
//
// Seeds (fuzz/corpus/png) cover every colour type and bit depth, interlaced
// or not, with transparency and text chunks. libpng refuses a chunk whose CRC
// does not match, so nearly every mutation would end there: the mutator puts
// the CRCs right after mutating, and the inputs stay real files that the game
// reads the same way. Only our code is instrumented: libpng's own branches
// add no coverage.
#include "fuzz/picture_fuzz.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

uint32_t crc32(const uint8_t* data, size_t size)
{
    uint32_t crc = 0xFFFFFFFF;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// Rewrites the CRC of every whole chunk after the signature.
void fixChunkCrcs(uint8_t* data, size_t size)
{
    size_t at = 8;
    while (size - at >= 12) {
        const size_t length = static_cast<size_t>(data[at]) << 24 | data[at + 1] << 16 | data[at + 2] << 8
                              | data[at + 3];
        if (length > size - at - 12)
            return;
        const uint32_t crc = crc32(data + at + 4, length + 4);
        uint8_t* stored = data + at + 8 + length;
        for (int i = 0; i < 4; ++i)
            stored[i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
        at += 12 + length;
    }
}

}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int /*seed*/)
{
    size = LLVMFuzzerMutate(data, size, maxSize);
    if (pictureFormat(data, size) == PictureFormat::Png)
        fixChunkCrcs(data, size);
    return size;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzzpicture::fuzzPicture(data, size, PictureFormat::Png);
}
