// picture_bytes.h -- the picture files that are not handed to SDL_image at all
#pragma once

#include <cstddef>
#include <cstdint>

// False for data that SDL_image 1.2 must not be given:
// - PNG data (by its signature) whose chunks do not all lie within it up to
//   the closing IEND chunk: a file cut short, or a chunk that claims more
//   bytes than there are. SDL_image does not notice its reads coming up short
//   and decodes bytes that are not there; for a chunk that claims 2 GB that
//   takes minutes.
// - GIF data, whole or not. SDL_image's GIF decoder loops for ever on a file
//   cut short in an extension and crashes on an empty image, on one it has no
//   memory for, and on other damage; the game's pictures are PNG and JPEG.
// True for everything else, whose format SDL_image judges alone.
bool pictureBytesReadable(const uint8_t* data, size_t size);
