// stb_image_write_code.cpp -- stb_image_write's own code for the WebAssembly build: its PNG encoder
//
// The library's code is compiled here, apart from web/png_writer_stb.cpp
// that calls it, so that the static checks of our code (tools/run_lint.sh)
// do not follow its calls into the library's code, which is not ours to mend.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>
