// stb_image_code.cpp -- stb_image's own code for the WebAssembly build: its PNG and JPEG decoders
//
// The library's code is compiled here, apart from web/picture_decoders.cpp
// that calls it, so that the static checks of our code (tools/run_lint.sh)
// do not follow its calls into the library's code, which is not ours to mend.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb/stb_image.h>
