// picture_bytes.h -- which decoder, if any, the bytes of a picture file may be given
#pragma once

#include <cstddef>
#include <cstdint>

// The game's pictures are PNG and JPEG, known by their first bytes whatever the
// file's name. Nothing else reaches a decoder: SDL_image 1.2's decoders of
// other formats hang or crash on damaged files (its GIF decoder loops for ever
// on a file cut short in an extension and crashes on an empty image).
enum class PictureFormat {
    Other,
    Png,   // the 8-byte signature 89 "PNG" 0D 0A 1A 0A
    Jpeg,  // a start-of-image marker and the next marker: FF D8 FF
};

PictureFormat pictureFormat(const uint8_t* data, size_t size);

// The width and height that the picture's header gives, before anything is
// decoded: PNG's header chunk (the first), or JPEG's first frame header (SOF
// marker), found the way libjpeg finds it (any bytes between segments skipped
// up to the next marker). False when there is no such header; the decoder
// refuses such data itself.
bool pictureHeaderSize(const uint8_t* data, size_t size, uint32_t& width, uint32_t& height);

// False for PNG data whose chunks do not all lie within it up to the closing
// IEND chunk: a file cut short, or a chunk that claims more bytes than there
// are. SDL_image does not notice its reads coming up short and decodes bytes
// that are not there; for a chunk that claims 2 GB that takes minutes.
bool pngChunksComplete(const uint8_t* data, size_t size);
