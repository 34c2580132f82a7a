// picture_bytes.h -- telling a whole PNG or GIF file from one cut short, before SDL_image reads it
#pragma once

#include <cstddef>
#include <cstdint>

// False for PNG or GIF data (by its signature) whose blocks do not all lie
// within it up to its end marker: a file cut short, or a block that claims
// more bytes than there are. SDL_image 1.2 reads on past the end of such data
// as if there were more, which can take minutes (a PNG chunk that claims
// gigabytes) or for ever (a GIF extension cut short). False too for a GIF
// image that is empty or starts with a code size over 8, on which SDL_image
// crashes or writes past its table. True for every other file, whose format
// SDL_image judges alone.
bool pictureBytesComplete(const uint8_t* data, size_t size);
