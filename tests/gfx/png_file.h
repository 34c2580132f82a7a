// png_file.h -- small pictures made by the tests: PNG files and SDL surfaces
//
// The PNG writer stores the image data uncompressed (deflate "stored" blocks),
// which every PNG reader accepts; fixtures stay a few hundred bytes and need
// no image library beyond the one under test.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "gfx/sprite.h"

namespace gltest {

// An 8-bit RGBA picture, row-major from the top-left pixel.
struct Picture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgba;

    Picture(int32_t w, int32_t h, uint32_t fill = 0) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4)
    {
        fillRect(0, 0, w, h, fill);
    }
    // colour as 0xRRGGBBAA
    void set(int32_t x, int32_t y, uint32_t colour)
    {
        uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        p[0] = colour >> 24;
        p[1] = colour >> 16;
        p[2] = colour >> 8;
        p[3] = colour;
    }
    void fillRect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour)
    {
        for (int32_t row = y; row < y + h; ++row) {
            for (int32_t column = x; column < x + w; ++column)
                set(column, row, colour);
        }
    }
};

namespace detail {

inline uint32_t crc32(const uint8_t* data, size_t size, uint32_t crc = 0)
{
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

inline void putBigEndian(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

inline void putChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data)
{
    putBigEndian(out, static_cast<uint32_t>(data.size()));
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    putBigEndian(out, crc32(body.data(), body.size()));
}

}  // namespace detail

// Writes the picture as an 8-bit PNG, with its alpha channel (colour type 6)
// or without it (colour type 2, an opaque picture like a JPEG's).
inline bool writePng(const std::string& path, const Picture& picture, bool withAlpha)
{
    int channels = withAlpha ? 4 : 3;
    std::vector<uint8_t> raw;  // each row: filter type 0, then the pixels
    for (int32_t y = 0; y < picture.height; ++y) {
        raw.push_back(0);
        for (int32_t x = 0; x < picture.width; ++x) {
            const uint8_t* p = &picture.rgba[(static_cast<size_t>(y) * picture.width + x) * 4];
            raw.insert(raw.end(), p, p + channels);
        }
    }

    std::vector<uint8_t> zlib = {0x78, 0x01};
    size_t offset = 0;
    do {
        size_t blockSize = std::min<size_t>(raw.size() - offset, 65535);
        bool last = offset + blockSize == raw.size();
        zlib.push_back(last ? 1 : 0);
        zlib.push_back(blockSize & 0xFF);
        zlib.push_back(blockSize >> 8);
        zlib.push_back(~blockSize & 0xFF);
        zlib.push_back((~blockSize >> 8) & 0xFF);
        const auto block = raw.begin() + static_cast<ptrdiff_t>(offset);
        zlib.insert(zlib.end(), block, block + static_cast<ptrdiff_t>(blockSize));
        offset += blockSize;
    } while (offset < raw.size());
    uint32_t a = 1, b = 0;  // Adler-32 of the raw data
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    detail::putBigEndian(zlib, b << 16 | a);

    std::vector<uint8_t> header;
    detail::putBigEndian(header, picture.width);
    detail::putBigEndian(header, picture.height);
    header.insert(header.end(), {8, static_cast<uint8_t>(withAlpha ? 6 : 2), 0, 0, 0});

    std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    detail::putChunk(file, "IHDR", header);
    detail::putChunk(file, "IDAT", zlib);
    detail::putChunk(file, "IEND", {});

    FILE* out = fopen(path.c_str(), "wb");
    if (!out)
        return false;
    bool written = fwrite(file.data(), 1, file.size(), out) == file.size();
    return fclose(out) == 0 && written;
}

// A software surface holding the picture: 32-bit with a per-pixel alpha
// channel, or 24-bit without one (the format a decoded JPEG comes in).
inline SDL_Surface* makeSurface(const Picture& picture, bool withAlpha)
{
    SDL_Surface* surface;
    if (withAlpha) {
        surface = SDL_CreateRGBSurface(SDL_SWSURFACE | SDL_SRCALPHA, picture.width, picture.height, 32, 0x00FF0000,
                                       0x0000FF00, 0x000000FF, 0xFF000000);
    } else {
        surface =
            SDL_CreateRGBSurface(SDL_SWSURFACE, picture.width, picture.height, 24, 0xFF0000, 0x00FF00, 0x0000FF, 0);
    }
    if (!surface)
        return nullptr;
    SDL_LockSurface(surface);
    for (int32_t y = 0; y < picture.height; ++y) {
        for (int32_t x = 0; x < picture.width; ++x) {
            const uint8_t* p = &picture.rgba[(static_cast<size_t>(y) * picture.width + x) * 4];
            Uint32 pixel = SDL_MapRGBA(surface->format, p[0], p[1], p[2], p[3]);
            Uint8* target = static_cast<Uint8*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch
                            + static_cast<ptrdiff_t>(x) * surface->format->BytesPerPixel;
            const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&pixel);
#if SDL_BYTEORDER == SDL_BIG_ENDIAN
            bytes += 4 - surface->format->BytesPerPixel;  // the value's low bytes come last
#endif
            memcpy(target, bytes, surface->format->BytesPerPixel);
        }
    }
    SDL_UnlockSurface(surface);
    return surface;
}

// A sprite of the picture, uploaded through textureFromSurface; the caller
// deletes its texture.
inline Sprite makeSprite(const Picture& picture, bool withAlpha = true)
{
    Sprite sprite;
    SDL_Surface* surface = makeSurface(picture, withAlpha);
    if (!surface)
        return sprite;
    sprite.texture = textureFromSurface(surface, sprite);
    sprite.width = picture.width;
    sprite.height = picture.height;
    SDL_FreeSurface(surface);
    return sprite;
}

// Folders made by makeTempDir, with the process that made each. A death
// test's child ends with exit(), which skips destructors, so an exit handler
// removes whatever the process made and left behind.
inline std::vector<std::pair<pid_t, std::string>>& madeTempDirs()
{
    static std::vector<std::pair<pid_t, std::string>> folders;
    return folders;
}

inline void removeMadeTempDirs()
{
    for (const auto& [maker, path] : madeTempDirs()) {
        std::error_code ignored;
        if (maker == getpid())
            std::filesystem::remove_all(path, ignored);
    }
}

// A fresh, empty folder under the test temporary directory, removed when the
// process that made it exits.
inline std::string makeTempDir()
{
    std::string pattern = ::testing::TempDir() + "zambrello_XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data()))
        return std::string();
    // The list is made before the handler is registered, so it outlives the handler's run.
    std::vector<std::pair<pid_t, std::string>>& folders = madeTempDirs();
    static const bool handlerSet = atexit(removeMadeTempDirs) == 0;
    (void)handlerSet;
    folders.emplace_back(getpid(), name.data());
    return std::string(name.data()) + "/";
}

}  // namespace gltest
