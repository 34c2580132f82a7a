// image_file.cpp -- reading picture files into software surfaces
//
// The file is read into memory first, so that data SDL_image 1.2 cannot be
// trusted with (gfx/picture_bytes.h) is refused before SDL_image sees it.
#include "gfx/image_file.h"

#include <SDL_image.h>

#include <cstdio>
#include <vector>

#include "app/warning_box.h"
#include "gfx/picture_bytes.h"

SDL_Surface* loadImage(const char* path)
{
    SDL_Surface* surface = readImageFile(path);
    if (!surface)
        fatalError("Error", "Cannot load image: %s", path);
    return surface;
}

SDL_Surface* readImageFile(const char* path)
{
    FILE* file = fopen(path, "rb");
    if (!file)
        return nullptr;
    std::vector<uint8_t> bytes;
    uint8_t buffer[65536];
    size_t count;
    while ((count = fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + count);
    const bool complete = !ferror(file);
    fclose(file);
    return complete ? readImage(bytes.data(), bytes.size()) : nullptr;
}

SDL_Surface* readImage(const uint8_t* data, size_t size)
{
    if (!pictureBytesReadable(data, size))
        return nullptr;
    SDL_RWops* source = SDL_RWFromConstMem(data, static_cast<int>(size));
    return source ? IMG_Load_RW(source, 1) : nullptr;
}
