// png_chunks.h -- telling a whole PNG file from one that is cut short, before SDL_image reads it
#pragma once

#include <cstddef>
#include <cstdint>

// False for PNG data (it starts with the PNG signature) whose chunks do not
// all lie within it up to and including the closing IEND chunk: a file cut
// short, or a chunk that claims more bytes than there are. SDL_image reads on
// past the end of such data as if there were more, which for a chunk that
// claims gigabytes takes minutes. True for every other PNG and for data that
// is no PNG at all.
bool pngChunksComplete(const uint8_t* data, size_t size);
