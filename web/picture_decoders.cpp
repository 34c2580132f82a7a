// picture_decoders.cpp -- SDL_image's PNG and JPEG readers for the WebAssembly build, with stb_image
//
// gfx/image_file.cpp hands a picture's bytes, already checked, to
// IMG_LoadPNG_RW or IMG_LoadJPG_RW. Here stb_image decodes them into the
// surfaces SDL_image 1.2 makes (web/sdl_in_memory.cpp): a JPEG as 24-bit
// RGB; a PNG as 24-bit RGB, 32-bit RGBA (with an alpha channel or a
// transparency chunk) or, grey or paletted, as an 8-bit paletted surface,
// 16-bit channels cut to their high byte as libpng cuts them. PNG is
// lossless, so a level's mask gives the desktop's colours exactly; JPEG
// decoders may differ by a step of a channel here and there.
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <vector>

#define STBI_NO_STDIO
#include <stb/stb_image.h>  // its code: web/stb_image_code.cpp

namespace {

// What is left of the stream, to its end.
std::vector<uint8_t> readRest(SDL_RWops* source)
{
    const int here = SDL_RWtell(source);
    const int end = SDL_RWseek(source, 0, RW_SEEK_END);
    std::vector<uint8_t> bytes;
    if (here < 0 || end < here || SDL_RWseek(source, here, RW_SEEK_SET) < 0)
        return bytes;
    bytes.resize(static_cast<size_t>(end - here));
    if (SDL_RWread(source, bytes.data(), 1, static_cast<int>(bytes.size())) != static_cast<int>(bytes.size()))
        bytes.clear();
    return bytes;
}

// PNG's colour type, in the header chunk right after the signature.
constexpr size_t pngColourTypeOffset = 25;
constexpr uint8_t pngPalette = 3;

// A surface of `channels` 8-bit channels (3: RGB, 4: RGBA) holding `pixels`.
SDL_Surface* colourSurface(const stbi_uc* pixels, int width, int height, int channels)
{
    SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, channels * 8, 0x0000FF, 0x00FF00,
                                                0xFF0000, channels == 4 ? 0xFF000000 : 0);
    if (!surface)
        return nullptr;
    const size_t rowBytes = static_cast<size_t>(width) * channels;
    for (int y = 0; y < height; ++y)
        memcpy(static_cast<Uint8*>(surface->pixels) + y * surface->pitch, pixels + y * rowBytes, rowBytes);
    return surface;
}

// An 8-bit surface whose palette holds the picture's colours: the grey levels
// themselves for a grey picture, the colours in order of first use for a
// paletted one (a PNG palette has at most 256).
SDL_Surface* palettedSurface(const stbi_uc* pixels, int width, int height, int channels)
{
    SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 8, 0, 0, 0, 0);
    if (!surface)
        return nullptr;
    SDL_Color* colours = surface->format->palette->colors;
    int colourCount = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const stbi_uc* p = pixels + (static_cast<size_t>(y) * width + x) * channels;
            const SDL_Color colour = {p[0], p[channels == 1 ? 0 : 1], p[channels == 1 ? 0 : 2], 0};
            int index = channels == 1 ? p[0] : 0;
            if (channels != 1) {
                while (index < colourCount && memcmp(&colours[index], &colour, sizeof colour) != 0)
                    ++index;
                if (index == colourCount && colourCount < 256)
                    ++colourCount;
            }
            colours[index] = colour;
            static_cast<Uint8*>(surface->pixels)[y * surface->pitch + x] = static_cast<Uint8>(index);
        }
    }
    return surface;
}

}  // namespace

extern "C" {

SDL_Surface* IMG_LoadPNG_RW(SDL_RWops* source)
{
    const std::vector<uint8_t> bytes = readRest(source);
    if (bytes.size() <= pngColourTypeOffset)
        return nullptr;
    int width, height, channels;
    stbi_uc* pixels =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 0);
    if (!pixels)
        return nullptr;
    SDL_Surface* surface = nullptr;
    if (channels == 1 || (channels == 3 && bytes[pngColourTypeOffset] == pngPalette)) {
        surface = palettedSurface(pixels, width, height, channels);
    } else if (channels == 2) {
        // Grey with alpha becomes RGBA, as SDL_image has libpng turn it.
        std::vector<stbi_uc> rgba(static_cast<size_t>(width) * height * 4);
        for (size_t i = 0; i < rgba.size() / 4; ++i) {
            rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = pixels[i * 2];
            rgba[i * 4 + 3] = pixels[i * 2 + 1];
        }
        surface = colourSurface(rgba.data(), width, height, 4);
    } else {
        surface = colourSurface(pixels, width, height, channels);
    }
    stbi_image_free(pixels);
    return surface;
}

SDL_Surface* IMG_LoadJPG_RW(SDL_RWops* source)
{
    const std::vector<uint8_t> bytes = readRest(source);
    int width, height, channels;
    stbi_uc* pixels =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 3);
    if (!pixels)
        return nullptr;
    SDL_Surface* surface = colourSurface(pixels, width, height, 3);
    stbi_image_free(pixels);
    return surface;
}

}  // extern "C"
