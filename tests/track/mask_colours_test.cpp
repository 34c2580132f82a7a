// mask_colours_test.cpp -- a mask picture's colours read from its bytes equal SDL_GetRGB's, whatever the layout
//
// readMaskColours reads the 24- and 32-bit layouts with whole-byte channels
// straight from the pixel bytes and every other layout through SDL_GetRGB.
// Each layout the PNG and JPEG decoders give, and others made here, must
// give the colours SDL_GetRGB gives for every pixel.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "gfx/image_file.h"
#include "gfx/surface_pixel.h"
#include "tests/gfx/png_file.h"
#include "track/mask.h"

namespace {

using gltest::Picture;

// What SDL_GetRGB says of every pixel, one at a time.
std::vector<uint8_t> coloursOneByOne(SDL_Surface& surface)
{
    std::vector<uint8_t> rgb;
    SDL_LockSurface(&surface);
    for (int y = 0; y < surface.h; ++y) {
        for (int x = 0; x < surface.w; ++x) {
            Uint8 red, green, blue;
            SDL_GetRGB(readPixel(&surface, x, y), surface.format, &red, &green, &blue);
            rgb.insert(rgb.end(), {red, green, blue});
        }
    }
    SDL_UnlockSurface(&surface);
    return rgb;
}

// Checks readMaskColours against SDL_GetRGB, and which way it reads the surface.
void expectSameColours(SDL_Surface& surface, bool straightFromBytes)
{
    ColourBytes place;
    EXPECT_EQ(colourBytes(*surface.format, place), straightFromBytes);
    std::vector<uint8_t> rgb;
    ASSERT_TRUE(readMaskColours(surface, rgb));
    const std::vector<uint8_t> expected = coloursOneByOne(surface);
    ASSERT_EQ(rgb.size(), expected.size());
    for (size_t i = 0; i < rgb.size(); ++i)
        ASSERT_EQ(rgb[i], expected[i]) << "pixel " << i / 3 << ", channel " << i % 3;
}

// Every channel of its own, thresholds 127 and 128 among them, alpha varying.
Picture colourful(int width, int height)
{
    Picture picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t i = static_cast<uint32_t>(y * width + x);
            const uint32_t red = (i * 37 + 127) & 0xFF, green = (i * 91 + 128) & 0xFF, blue = (i * 53 + 7) & 0xFF;
            picture.set(x, y, red << 24 | green << 16 | blue << 8 | ((i * 29) & 0xFF));
        }
    picture.set(0, 0, 0x000000FF);  // black, for the transparent colour
    return picture;
}

TEST(MaskColours, EveryLayoutOfTheDecodersReadsAsSdlGetRgbReadsIt)
{
    const std::string dir = gltest::makeTempDir();
    ASSERT_FALSE(dir.empty());
    ASSERT_TRUE(gltest::writePng(dir + "source.png", colourful(37, 11), true));
    struct Case {
        const char* what;
        const char* convert;  // ImageMagick's options and output coder
        const char* file;
        bool refused;  // 8 bits per pixel or fewer: no mask
        bool straightFromBytes;
    } cases[] = {
        {"8-bit RGB PNG", "PNG24", "rgb.png", false, true},
        {"8-bit RGBA PNG", "PNG32", "rgba.png", false, true},
        {"16-bit RGB PNG", "-depth 16 PNG48", "rgb16.png", false, true},
        {"16-bit RGBA PNG", "-depth 16 PNG64", "rgba16.png", false, true},
        {"grey and alpha PNG", "-colorspace Gray -define png:color-type=4 PNG", "greyalpha.png", false, true},
        {"RGB PNG with a transparent colour", "-transparent black -define png:color-type=2 PNG", "key.png", false,
         true},
        {"JPEG", "-quality 95 JPEG", "rgb.jpg", false, true},
        {"grey JPEG, decoded as RGB", "-colorspace Gray JPEG", "grey.jpg", false, true},
        {"CMYK JPEG, red in the third byte", "-colorspace CMYK JPEG", "cmyk.jpg", false, true},
        {"paletted PNG", "-alpha off -colors 64 PNG8", "paletted.png", true, false},
        {"16-bit grey PNG", "-alpha off -colorspace Gray -depth 16 -define png:color-type=0 PNG", "grey16.png", true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Once per case, beside a run of ImageMagick.
        // NOLINTNEXTLINE(performance-inefficient-string-concatenation)
        const std::string command = std::string("/usr/bin/convert '") + dir + "source.png' " + c.convert + ":'" + dir
                                    + c.file + "'";
        ASSERT_EQ(system(command.c_str()), 0) << command;
        SDL_Surface* surface = readImageFile((dir + c.file).c_str());
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(!maskSurfaceProblem(*surface, 1, c.file, surface->w, surface->h).empty(), c.refused);
        if (!c.refused)
            expectSameColours(*surface, c.straightFromBytes);
        SDL_FreeSurface(surface);
    }
}

// Layouts no decoder gives, filled with every kind of byte, padding included.
TEST(MaskColours, OtherLayoutsReadAsSdlGetRgbReadsThem)
{
    struct Case {
        const char* what;
        int bitsPerPixel;
        Uint32 red, green, blue, alpha;
        bool straightFromBytes;
    } cases[] = {
        {"BGR, 24 bits", 24, 0xFF0000, 0x00FF00, 0x0000FF, 0, true},
        {"RGB, 24 bits", 24, 0x0000FF, 0x00FF00, 0xFF0000, 0, true},
        {"XRGB, 32 bits", 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0, true},
        {"RGBA, 32 bits", 32, 0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF, true},
        {"ABGR, 32 bits", 32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000, true},
        {"BGRA, 32 bits", 32, 0x0000FF00, 0x00FF0000, 0xFF000000, 0x000000FF, true},
        {"RGB 565", 16, 0xF800, 0x07E0, 0x001F, 0, false},
        {"ARGB 1555", 16, 0x7C00, 0x03E0, 0x001F, 0x8000, false},
        {"ARGB 2:10:10:10", 32, 0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SDL_Surface* surface =
            SDL_CreateRGBSurface(SDL_SWSURFACE, 13, 7, c.bitsPerPixel, c.red, c.green, c.blue, c.alpha);
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        auto* bytes = static_cast<uint8_t*>(surface->pixels);
        for (int i = 0; i < surface->pitch * surface->h; ++i)
            bytes[i] = static_cast<uint8_t>(i * 97 + 31);
        expectSameColours(*surface, c.straightFromBytes);
        SDL_FreeSurface(surface);
    }
}

}  // namespace
