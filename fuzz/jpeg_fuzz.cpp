// jpeg_fuzz.cpp -- any bytes as a JPEG picture file, through the game's reader to SDL_image's JPEG decoder
//
// Seeds (fuzz/corpus/jpeg) cover baseline and progressive coding, grey and
// CMYK, restart markers, 4:2:0 and 4:4:4 sampling, from 1 x 1 to level size.
// Only our code is instrumented: libjpeg's own branches add no coverage.
#include "fuzz/picture_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzzpicture::fuzzPicture(data, size, PictureFormat::Jpeg);
}
