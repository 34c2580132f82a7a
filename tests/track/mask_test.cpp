// mask_test.cpp -- decoding mask colours, the start pose, and loading mask files with their checks
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "tests/gfx/png_file.h"
#include "track/level.h"
#include "track/mask.h"

namespace {

using gltest::Picture;

// Opaque mask colours, 0xRRGGBBAA.
const uint32_t black = 0x000000FF, blue = 0x0000FFFF, green = 0x00FF00FF, cyan = 0x00FFFFFF, red = 0xFF0000FF,
               magenta = 0xFF00FFFF, yellow = 0xFFFF00FF, white = 0xFFFFFFFF;

void paint(Picture& picture, int x, int y, uint32_t colour)
{
    picture.set(x, y, colour);
}

// Drops the alpha byte of each RGBA pixel to give the packed three-byte rows decodeMask takes, so
// alpha never reaches the classifier.
void decode(Level& level, const Picture& picture)
{
    std::vector<uint8_t> rgb;
    for (size_t i = 0; i < picture.rgba.size(); i += 4)
        rgb.insert(rgb.end(), &picture.rgba[i], &picture.rgba[i] + 3);
    decodeMask(level, picture.width, picture.height, rgb.data());
}

// Cells are stored row by row, maskWidth cells to a row.
uint8_t cell(const Level& level, int x, int y)
{
    return level.mask[y * level.maskWidth + x];
}

TEST(MaskColours, EachChannelCountsFromItsTopBit)
{
    struct Case {
        struct {
            uint8_t red, green, blue;
        } colour;
        uint8_t value;
    } cases[] = {
        {{0, 0, 0}, Open},
        {{0, 0, 255}, Start},
        {{0, 255, 0}, Checkpoint1},
        {{0, 255, 255}, Checkpoint2},
        {{255, 0, 0}, Goal},
        {{255, 0, 255}, HeadingMarker},
        {{255, 255, 0}, Checkpoint3},
        {{255, 255, 255}, Wall},
        {{127, 255, 127}, Checkpoint1},  // 127 is clear
        {{128, 128, 128}, Wall},         // 128 is set
        {{127, 127, 127}, Open},
        {{200, 100, 130}, HeadingMarker},
    };
    // A channel counts as set when its top bit is, so (200, 100, 130) has red and blue set and
    // reads as the heading marker.
    for (const Case& c : cases)
        EXPECT_EQ(classifyMaskPixel(c.colour.red, c.colour.green, c.colour.blue), c.value)
            << int(c.colour.red) << "," << int(c.colour.green) << "," << int(c.colour.blue);
}

TEST(MaskDecoding, LastStartAndMarkerPixelInScanOrderCountAndReadAsOpen)
{
    Picture picture(8, 5, black);
    paint(picture, 6, 1, blue);
    paint(picture, 2, 3, blue);
    paint(picture, 5, 3, blue);  // lowest row, rightmost: the start
    paint(picture, 7, 0, magenta);
    paint(picture, 1, 4, magenta);  // the marker
    paint(picture, 0, 2, white);
    // Start and marker are the last matching pixel in row-by-row order: of blue at (6, 1), (2, 3)
    // and (5, 3) the last is (5, 3); of magenta at (7, 0) and (1, 4), (1, 4) wins though it lies
    // further left.
    Level level;
    decode(level, picture);
    EXPECT_EQ(level.startX, 5.0f);
    EXPECT_EQ(level.startY, 3.0f);
    EXPECT_EQ(level.markerX, 1.0f);
    EXPECT_EQ(level.markerY, 4.0f);
    // Every start and marker pixel is stored as Open, not only the ones that count.
    for (auto [x, y] : {std::pair{6, 1}, {2, 3}, {5, 3}, {7, 0}, {1, 4}})
        EXPECT_EQ(cell(level, x, y), Open) << x << "," << y;
    // The wall at (0, 2) shows that the other classes are kept.
    EXPECT_EQ(cell(level, 0, 2), Wall);
}

// Rows are classified 16 pixels at a time where they can be and the rest
// one by one: at every width up to 50, every cell holds the class of its own
// pixel (start and marker pixels read as Open).
TEST(MaskDecoding, EveryCellIsTheClassOfItsPixelAtEveryWidth)
{
    // Widths 1 to 50 cover rows shorter than 16, the multiples 16, 32 and 48, and every remainder
    // between them.
    for (int width = 1; width <= 50; ++width) {
        const int height = 3;
        std::vector<uint8_t> rgb(size_t(width) * height * 3);
        for (size_t i = 0; i < rgb.size(); ++i)
            rgb[i] = uint8_t(i * 97 + 29 + width);
        Level level;
        decodeMask(level, width, height, rgb.data());
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const uint8_t* p = &rgb[(size_t(y) * width + x) * 3];
                uint8_t expected = classifyMaskPixel(p[0], p[1], p[2]);
                // decodeMask stores start and marker pixels as Open, so the expected class is
                // mapped the same way.
                if (expected == Start || expected == HeadingMarker)
                    expected = Open;
                ASSERT_EQ(cell(level, x, y), expected) << x << "," << y << " of a mask " << width << " wide";
            }
    }
}

TEST(MaskDecoding, CheckpointCountIsTheHighestCheckpointPresent)
{
    struct Case {
        std::vector<uint32_t> colours;
        int count;
    } cases[] = {
        {{}, 0},       {{red, white}, 0},    {{green}, 1}, {{green, cyan}, 2},
        {{yellow}, 3}, {{yellow, green}, 3},  // no cyan: still 3
        {{cyan}, 2},
    };
    // Colours go on row 2 from column 0 of a black 4 x 4 picture; red and white add nothing,
    // yellow alone counts 3 and cyan alone 2, so the count is the highest checkpoint colour
    // present, whether or not the lower ones are.
    for (const Case& c : cases) {
        Picture picture(4, 4, black);
        for (size_t i = 0; i < c.colours.size(); ++i)
            paint(picture, int(i), 2, c.colours[i]);
        Level level;
        decode(level, picture);
        EXPECT_EQ(level.checkpointCount, c.count) << c.colours.size() << " colours";
    }
}

TEST(MaskDecoding, StartHeadingFacesAwayFromTheMarker)
{
    struct Case {
        int markerX, markerY;  // start at (5, 5)
        float heading;
    } cases[] = {
        {4, 5, 0.0f},                           // marker left: facing right
        {5, 4, static_cast<float>(M_PI / 2)},   // marker above: facing down the screen
        {6, 5, static_cast<float>(M_PI)},       // marker right: facing left
        {5, 6, static_cast<float>(-M_PI / 2)},  // marker below: facing up
        {4, 4, static_cast<float>(M_PI / 4)},
    };
    for (const Case& c : cases) {
        Picture picture(10, 10, black);
        paint(picture, 5, 5, blue);
        paint(picture, c.markerX, c.markerY, magenta);
        Level level;
        decode(level, picture);
        // Exact equality holds because the heading is atan2 of start minus marker: a marker at (4,
        // 4) gives atan2(1, 1) = pi / 4, one at (5, 4) gives atan2(1, 0) = pi / 2.
        EXPECT_EQ(level.startHeading, c.heading) << "marker at " << c.markerX << "," << c.markerY;
    }
}

TEST(MaskDecoding, MissingStartOrMarkerLeavesThatPointAtZero)
{
    // One Level serves three decodes, so each decode must reset the start, marker, heading and
    // checkpoint count rather than keep the previous values.
    Level level;
    Picture withBoth(10, 10, black);
    paint(withBoth, 5, 6, blue);
    paint(withBoth, 3, 6, magenta);
    decode(level, withBoth);

    Picture withStartOnly(10, 10, black);
    paint(withStartOnly, 4, 7, blue);
    decode(level, withStartOnly);
    EXPECT_EQ(level.startX, 4.0f);
    EXPECT_EQ(level.startY, 7.0f);
    // With no marker pixel the marker is (0, 0), so the heading points from the origin to the
    // start, atan2(7, 4).
    EXPECT_EQ(level.markerX, 0.0f);
    EXPECT_EQ(level.markerY, 0.0f);
    EXPECT_EQ(level.startHeading, static_cast<float>(std::atan2(7.0, 4.0)));

    // A blank picture has no start either, so start and marker both stay (0, 0) and the heading is
    // 0.
    decode(level, Picture(10, 10, black));
    EXPECT_EQ(level.startX, 0.0f);
    EXPECT_EQ(level.startY, 0.0f);
    EXPECT_EQ(level.startHeading, 0.0f);
    EXPECT_EQ(level.checkpointCount, 0);
}

// No PNG or JPEG file gives a surface without pixels (both decoders refuse a
// size of 0), so the check is shown on surfaces made here. It comes first: a
// 0 x 1 mask of a 0 x 1 picture passes every other check, and the probe would
// then read before the mask's first byte.
TEST(MaskSurfaceProblem, AMaskWithoutPixelsIsRefusedBeforeAnyOtherCheck)
{
    struct Case {
        int width, height, bitsPerPixel;
        int32_t pictureWidth, pictureHeight;
        const char* problem;
    } cases[] = {
        {0, 1, 24, 0, 1, "Level 5 mask file data/level05mask.png has no pixels (0x1)"},
        {1, 0, 32, 1, 0, "Level 5 mask file data/level05mask.png has no pixels (1x0)"},
        {0, 0, 24, 800, 600, "Level 5 mask file data/level05mask.png has no pixels (0x0)"},
        {1, 0, 8, 1, 1, "Level 5 mask file data/level05mask.png has no pixels (1x0)"},  // paletted too
        {1, 1, 24, 1, 1, ""},
    };
    for (const Case& c : cases) {
        // Only the 32-bit surface gets an alpha mask; the 24-bit one uses the RGB masks alone and
        // the 8-bit one is paletted, with no masks at all.
        const Uint32 alpha = c.bitsPerPixel == 32 ? 0xFF000000 : 0;
        SDL_Surface* surface = c.bitsPerPixel == 8
                                   ? SDL_CreateRGBSurface(SDL_SWSURFACE, c.width, c.height, 8, 0, 0, 0, 0)
                                   : SDL_CreateRGBSurface(SDL_SWSURFACE, c.width, c.height, c.bitsPerPixel, 0xFF0000,
                                                          0x00FF00, 0x0000FF, alpha);
        ASSERT_NE(surface, nullptr) << c.width << "x" << c.height << ": " << SDL_GetError();
        // The message gives the surface's size, not the picture size passed in: 0x0 in the third
        // case, where the picture is 800x600; the 1x1 surface gives an empty string, no problem.
        EXPECT_EQ(maskSurfaceProblem(*surface, 5, "data/level05mask.png", c.pictureWidth, c.pictureHeight), c.problem)
            << c.width << "x" << c.height << " at " << c.bitsPerPixel << " bits per pixel";
        SDL_FreeSurface(surface);
    }
}

enum class PngKind {
    Rgb,       // 24 bits per pixel
    Rgba,      // 32 bits per pixel, alpha 0 everywhere
    Paletted,  // 8-bit palette
    Grey,      // 8-bit grey
};

// A temporary working folder with data/ in it, as the game reads levels from.
struct MaskFileTest : testing::Test {
    // Works in a new mkdtemp folder and makes it the working directory, so the relative data/
    // paths land there; the previous directory is kept for TearDown.
    void SetUp() override
    {
        char folder[] = "/tmp/zambrello_mask_XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        directory = folder;
        ASSERT_EQ(mkdir((directory + "/data").c_str(), 0755), 0);
        ASSERT_NE(getcwd(previousDirectory, sizeof previousDirectory), nullptr);
        ASSERT_EQ(chdir(directory.c_str()), 0);
    }
    // Goes back to the saved directory first, then removes the written files and both folders;
    // rmdir succeeds only once a folder is empty.
    void TearDown() override
    {
        ASSERT_EQ(chdir(previousDirectory), 0);
        for (const std::string& file : written)
            remove(file.c_str());
        rmdir((directory + "/data").c_str());
        rmdir(directory.c_str());
    }
    void writeMask(int levelNumber, const Picture& picture, PngKind kind)
    {
        char path[64];
        // Level numbers take at least two digits: 4 gives data/level04mask.png, 123 gives
        // data/level123mask.png.
        snprintf(path, sizeof path, "data/level%02dmask.png", levelNumber);
        // The path is recorded before the file is written, so TearDown also removes a file whose
        // writing failed an assertion part way.
        written.push_back(directory + "/" + path);
        if (kind == PngKind::Rgb || kind == PngKind::Rgba) {
            Picture file = picture;
            if (kind == PngKind::Rgba)
                for (size_t i = 3; i < file.rgba.size(); i += 4)
                    file.rgba[i] = 0;  // fully transparent: alpha must play no part
            ASSERT_TRUE(gltest::writePng(path, file, kind == PngKind::Rgba));
            return;
        }
        // Paletted and grey files come from ImageMagick, from a truecolour one.
        written.push_back(directory + "/truecolour.png");
        ASSERT_TRUE(gltest::writePng("truecolour.png", picture, false));
        const std::string convert = kind == PngKind::Paletted ? "/usr/bin/convert truecolour.png PNG8:"
                                                              : "/usr/bin/convert truecolour.png -colorspace Gray "
                                                                "-define png:color-type=0 -depth 8 PNG:";
        // A failed ASSERT in this void helper returns only from writeMask, and the test then goes
        // on with the next statement.
        ASSERT_EQ(system((convert + path).c_str()), 0);
    }
    std::string directory;
    // SetUp asserts that getcwd succeeds, which it cannot if the current path does not fit in
    // these 4096 bytes.
    char previousDirectory[4096];
    std::vector<std::string> written;
};

// A picture whose every pixel, the last row and column included, has its own
// pattern of the six stored classes.
Picture patterned(int width, int height)
{
    // (x * 7 + y * 3 + x * y) % 6 picks one of the six stored colours; then the bottom-right pixel
    // becomes the start and the bottom-left the marker, both on the last row, so the heading is
    // atan2(0, 12) = 0.
    const uint32_t stored[] = {black, green, cyan, red, yellow, white};
    Picture picture(width, height, black);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            paint(picture, x, y, stored[(x * 7 + y * 3 + x * y) % 6]);
    paint(picture, width - 1, height - 1, blue);
    paint(picture, 0, height - 1, magenta);
    return picture;
}

TEST_F(MaskFileTest, EveryCellReflectsItsPixelForRgbAndRgbaFiles)
{
    // Both kinds go to the same level 4 file, the second overwriting the first.
    for (PngKind kind : {PngKind::Rgb, PngKind::Rgba}) {
        const Picture picture = patterned(13, 9);
        writeMask(4, picture, kind);
        Level level;
        // loadMask gets the picture's own 13 x 9 size, so the size check passes.
        level.loadMask(4, 13, 9);
        ASSERT_EQ(level.maskWidth, 13);
        ASSERT_EQ(level.maskHeight, 9);
        // The cells must equal what decodeMask makes of the picture's bytes, so neither the PNG
        // round trip nor the transparent alpha of the Rgba kind may change any class.
        Level expected;
        decode(expected, picture);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 13; ++x)
                ASSERT_EQ(cell(level, x, y), cell(expected, x, y)) << x << "," << y;
        EXPECT_EQ(cell(level, 12, 8), Open) << "the start pixel";
        EXPECT_EQ(level.startX, 12.0f);
        EXPECT_EQ(level.startY, 8.0f);
        EXPECT_EQ(level.markerX, 0.0f);
        EXPECT_EQ(level.markerY, 8.0f);
        EXPECT_EQ(level.startHeading, 0.0f);
        // The count is 3 because the pattern includes yellow, checkpoint 3.
        EXPECT_EQ(level.checkpointCount, 3);
    }
}

TEST_F(MaskFileTest, ThresholdColoursSurviveTheFile)
{
    Picture picture(3, 1, black);
    // 0x7FFF7FFF has red and blue just under the threshold, so only green counts and it reads as
    // Checkpoint1; 0x80 in every channel reads as Wall, 0x7F as Open.
    picture.set(0, 0, 0x7FFF7FFF);
    picture.set(1, 0, 0x808080FF);
    picture.set(2, 0, 0x7F7F7FFF);
    writeMask(1, picture, PngKind::Rgb);
    Level level;
    level.loadMask(1, 3, 1);
    EXPECT_EQ(cell(level, 0, 0), Checkpoint1);
    EXPECT_EQ(cell(level, 1, 0), Wall);
    EXPECT_EQ(cell(level, 2, 0), Open);
}

// Escapes a message for the death-test pattern, which is a regular expression.
std::string literally(const std::string& text)
{
    std::string pattern;
    for (char c : text) {
        // Every regular-expression metacharacter gets a backslash, so the brackets in
        // "(data/level01mask.png)" and the dots in the file names match only themselves.
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos)
            pattern += '\\';
        pattern += c;
    }
    return pattern;
}

TEST_F(MaskFileTest, EveryRefusedMaskShowsItsMessageAndEndsTheProgram)
{
    struct Case {
        const char* name;
        int levelNumber;
        int pictureWidth, pictureHeight;
        PngKind kind;  // mask written 20 x 10, except for level 7
        std::string message;
    } cases[] = {
        {"missing file", 7, 20, 10, PngKind::Rgb, "Error: Cannot load level 7 mask file data/level07mask.png\n"},
        {"paletted", 12, 20, 10, PngKind::Paletted,
         "Error: Level 12 mask file data/level12mask.png bits per pixel <= 8\n"},
        {"grey", 3, 20, 10, PngKind::Grey, "Error: Level 3 mask file data/level03mask.png bits per pixel <= 8\n"},
        {"one pixel narrower", 1, 21, 10, PngKind::Rgb,
         "Error: Level mask must be same size with level image!\n"
         "Level 1 (data/level01mask.png) image: 21x10, mask: 20x10\n"},
        {"one pixel lower", 123, 20, 11, PngKind::Rgba,
         "Error: Level mask must be same size with level image!\n"
         "Level 123 (data/level123mask.png) image: 20x11, mask: 20x10\n"},
    };
    // In the size messages "image" is the picture size passed to loadMask and "mask" the file's
    // own size: 21x10 against 20x10.
    for (const Case& c : cases) {
        // Level 7 is never written, which gives the missing-file case.
        if (c.levelNumber != 7) {
            Picture picture(20, 10, black);
            paint(picture, 3, 3, green);
            writeMask(c.levelNumber, picture, c.kind);
        }
        Level level;
        // loadMask runs in a child process that must exit with status 1, and the escaped message
        // must appear in its standard error; the test's own process goes on to the next case.
        EXPECT_EXIT(level.loadMask(c.levelNumber, c.pictureWidth, c.pictureHeight), testing::ExitedWithCode(1),
                    literally(c.message))
            << c.name;
    }
}

}  // namespace
