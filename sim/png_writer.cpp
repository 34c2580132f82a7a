// png_writer.cpp -- writing an RGB picture as a PNG file with libpng
#include "sim/png_writer.h"

#include <png.h>

#include <csetjmp>

namespace {

// libpng reports errors by longjmp, so nothing in here may own a destructor.
bool writeRows(png_structp png, png_infop info, FILE* file, const Raster& raster)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(raster.width), static_cast<png_uint_32>(raster.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int32_t y = 0; y < raster.height; ++y)
        png_write_row(png, &raster.rgb[static_cast<size_t>(y) * raster.width * 3]);
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

bool writePng(FILE* file, const Raster& raster)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool written = info && writeRows(png, info, file, raster);
    png_destroy_write_struct(&png, &info);
    return fflush(file) == 0 && !ferror(file) && written;
}
