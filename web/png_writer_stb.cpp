// png_writer_stb.cpp -- the simulator's PNG writer for the WebAssembly build, with stb_image_write
//
// The desktop writes with libpng (sim/png_writer.cpp), which the WebAssembly
// build has not got. The pixels are the same; the compressed bytes differ.
#include "sim/png_writer.h"

#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>  // its code: web/stb_image_write_code.cpp

namespace {

struct PngOutput {
    FILE* file;
    bool complete;
};

void writeBytes(void* context, void* data, int size)
{
    auto* output = static_cast<PngOutput*>(context);
    output->complete = output->complete && fwrite(data, 1, static_cast<size_t>(size), output->file) == size_t(size);
}

}  // namespace

bool writePng(FILE* file, const Raster& raster)
{
    PngOutput output = {file, true};
    const bool encoded =
        stbi_write_png_to_func(writeBytes, &output, raster.width, raster.height, 3, raster.rgb.data(), raster.width * 3)
        != 0;
    return fflush(file) == 0 && !ferror(file) && encoded && output.complete;
}
