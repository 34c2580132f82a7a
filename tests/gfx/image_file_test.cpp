// image_file_test.cpp -- reading picture files: PNG and JPEG alone whatever the name, regular files up to 64 MiB,
// pictures up to 2048 x 2048 pixels
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "gfx/image_file.h"
#include "tests/gfx/png_file.h"

namespace {

// A picture ("6x4") written by ImageMagick in the format its coder names ("BMP3").
bool writeWithConvert(const std::string& coder, const std::string& path, const std::string& size = "6x4")
{
    // The coder prefix before the quoted path makes ImageMagick choose the format from the prefix
    // and not from the file's extension, so the contents and the name can disagree on purpose.
    const std::string command = "/usr/bin/convert -size " + size + " xc:'#3060a0' -fill '#d0a040' -draw 'point 1,1' "
                                + coder + ":'" + path + "'";
    // Zero only when the shell ran and convert succeeded; anything else fails the caller's ASSERT
    // before the loader is reached.
    return system(command.c_str()) == 0;
}

// The extension never decides: PNG and JPEG load under either name, while the nine other formats
// are refused even when named .png or .jpg.
TEST(ReadImageFile, DecodesPngAndJpegByTheirContentAndNothingElse)
{
    const std::string dir = gltest::makeTempDir();
    ASSERT_FALSE(dir.empty());
    struct Case {
        const char* coder;
        const char* file;
        bool loads;
    } cases[] = {
        {"PNG24", "picture.png", true},
        {"PNG24", "png_named.jpg", true},
        {"JPEG", "picture.jpg", true},
        {"JPEG", "jpeg_named.png", true},
        // Formats SDL_image would decode itself if it were asked to guess.
        {"BMP3", "bmp.png", false},
        {"GIF", "gif.jpg", false},
        {"PCX", "pcx.png", false},
        {"TGA", "tga.png", false},
        {"PPM", "ppm.png", false},
        {"XPM", "xpm.png", false},
        {"TIFF", "tiff.jpg", false},
        {"ICO", "ico.png", false},
        {"WEBP", "webp.png", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.coder) + " in " + c.file);
        const std::string path = dir + c.file;
        ASSERT_TRUE(writeWithConvert(c.coder, path));
        // Starting from a non-empty value shows that readImageFile writes the reason on every
        // outcome, clearing it when there is none.
        std::string reason = "unset";
        SDL_Surface* surface = readImageFile(path.c_str(), &reason);
        EXPECT_EQ(surface != nullptr, c.loads);
        EXPECT_EQ(reason, "") << "a plain failure has no reason";
        if (surface) {
            EXPECT_EQ(surface->w, 6);
            EXPECT_EQ(surface->h, 4);
            SDL_FreeSurface(surface);
        }
    }
}

// Links are followed, so a link takes the type of its target: the one to picture.png loads and the
// one to /dev/zero is refused like the device. A missing file fails with an empty reason.
TEST(ReadImageFile, ReadsOnlyRegularFiles)
{
    const std::string dir = gltest::makeTempDir();
    ASSERT_FALSE(dir.empty());
    ASSERT_EQ(mkdir((dir + "folder.png").c_str(), 0755), 0);
    // A FIFO with no writer blocks whoever opens it for reading, so this case finishes only if its
    // type is checked without waiting on it.
    ASSERT_EQ(mkfifo((dir + "fifo.png").c_str(), 0644), 0);
    ASSERT_EQ(symlink("/dev/zero", (dir + "zero.png").c_str()), 0);
    ASSERT_TRUE(gltest::writePng(dir + "picture.png", gltest::Picture(3, 2, 0x808080FF), false));
    ASSERT_EQ(symlink("picture.png", (dir + "link.png").c_str()), 0);
    struct Case {
        const char* what;
        std::string path;
        bool loads;
        const char* reason;
    } cases[] = {
        {"a regular file", dir + "picture.png", true, ""},
        {"a link to a regular file", dir + "link.png", true, ""},
        {"a directory", dir + "folder.png", false, "not a regular file"},
        {"a FIFO without a writer (reading it would wait for ever)", dir + "fifo.png", false, "not a regular file"},
        {"a device without end", "/dev/zero", false, "not a regular file"},
        {"a link to a device", dir + "zero.png", false, "not a regular file"},
        {"a missing file", dir + "missing.png", false, ""},
    };
    for (const Case& c : cases) {
        std::string reason = "unset";
        SDL_Surface* surface = readImageFile(c.path.c_str(), &reason);
        EXPECT_EQ(surface != nullptr, c.loads) << c.what;
        EXPECT_EQ(reason, c.reason) << c.what;
        // Called on failures too, since SDL_FreeSurface accepts null.
        SDL_FreeSurface(surface);
    }
}

// The limit is inclusive: largestPictureFileBytes loads and one byte more is refused.
TEST(ReadImageFile, ReadsFilesUpTo64MiBAndNoLarger)
{
    const std::string dir = gltest::makeTempDir();
    ASSERT_FALSE(dir.empty());
    // A PNG decoder stops at the end chunk, so a picture padded with zeros
    // (sparse, no disk used) still decodes: only its size can refuse it.
    struct Case {
        const char* what;
        off_t bytes;
        bool loads;
        const char* reason;
    } cases[] = {
        {"exactly 64 MiB", static_cast<off_t>(largestPictureFileBytes), true, ""},
        {"one byte more", static_cast<off_t>(largestPictureFileBytes) + 1, false, "larger than 64 MiB"},
        {"1 GiB", off_t{1} << 30, false, "larger than 64 MiB"},
    };
    for (const Case& c : cases) {
        const std::string path = dir + "padded.png";
        // Rewritten for each case, so every truncate starts from the small picture again rather
        // than from the previous case's size.
        ASSERT_TRUE(gltest::writePng(path, gltest::Picture(5, 3, 0x20C040FF), false));
        // Growing with truncate leaves a hole of zeros after the PNG's end chunk, which adds size
        // but uses no disk.
        ASSERT_EQ(truncate(path.c_str(), c.bytes), 0);
        std::string reason = "unset";
        SDL_Surface* surface = readImageFile(path.c_str(), &reason);
        EXPECT_EQ(surface != nullptr, c.loads) << c.what;
        EXPECT_EQ(reason, c.reason) << c.what;
        if (surface) {
            EXPECT_EQ(surface->w, 5) << c.what;
            EXPECT_EQ(surface->h, 3) << c.what;
            SDL_FreeSurface(surface);
        }
    }
}

// The limit is on the pixel count, not on each side: 4096 x 1024 is 4,194,304, exactly 2048 x
// 2048, and loads, while one more row is refused.
TEST(ReadImageFile, RefusesPicturesOfMoreThan2048By2048PixelsBeforeDecoding)
{
    const std::string dir = gltest::makeTempDir();
    ASSERT_FALSE(dir.empty());
    struct Case {
        const char* coder;
        const char* size;
        bool loads;
        const char* reason;
    } cases[] = {
        {"PNG24", "2048x2048", true, ""},
        {"PNG24", "2049x2048", false, "more than 2048 x 2048 pixels"},
        {"JPEG", "4096x1024", true, ""},
        {"JPEG", "4096x1025", false, "more than 2048 x 2048 pixels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.coder) + " " + c.size);
        // No extension at all, so only the contents can identify the format.
        const std::string path = dir + "picture";
        ASSERT_TRUE(writeWithConvert(c.coder, path, c.size));
        std::string reason = "unset";
        SDL_Surface* surface = readImageFile(path.c_str(), &reason);
        EXPECT_EQ(surface != nullptr, c.loads);
        EXPECT_EQ(reason, c.reason);
        SDL_FreeSurface(surface);
    }
}

// Run from the source folder: "data" is a folder there, README.md a file that is no picture.
TEST(LoadImageFailure, TheMessageEndsWithTheReasonWhenThereIsOne)
{
    // The threadsafe style runs each death test in a freshly started copy of the binary, and the
    // variable keeps the exiting process from waiting on a dialog.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    setenv("ZAMBRELLO_NO_DIALOG", "1", 1);
    // A directory gives a reason, so it is appended in parentheses. README.md fails to decode
    // without one, so its message ends at the file name.
    EXPECT_EXIT(loadImage("data"), testing::ExitedWithCode(1),
                "^Error: Cannot load image: data \\(not a regular file\\)\n$");
    EXPECT_EXIT(loadImage("README.md"), testing::ExitedWithCode(1), "^Error: Cannot load image: README\\.md\n$");
    // The printf-style arguments fill the caller's message first; the reason is appended the same
    // way as in loadImage.
    EXPECT_EXIT(loadImageOrFail("data", "Cannot load level %d mask file %s", 3, "data"), testing::ExitedWithCode(1),
                "^Error: Cannot load level 3 mask file data \\(not a regular file\\)\n$");
}

// No PNG or JPEG file can give a surface without pixels (both decoders refuse
// a size of 0), so the check is shown on surfaces made here.
TEST(PictureSurfaceProblem, APictureWithoutPixelsIsRefused)
{
    struct Case {
        int width, height;
        const char* problem;
    } cases[] = {
        {0, 1, "Image data/level03image.jpg has no pixels (0x1)"},
        {1, 0, "Image data/level03image.jpg has no pixels (1x0)"},
        {0, 0, "Image data/level03image.jpg has no pixels (0x0)"},
        {1, 1, ""},
    };
    for (const Case& c : cases) {
        // A 24-bit surface of width or height 0 can still be made here, unlike from a file.
        SDL_Surface* surface =
            SDL_CreateRGBSurface(SDL_SWSURFACE, c.width, c.height, 24, 0xFF0000, 0x00FF00, 0x0000FF, 0);
        ASSERT_NE(surface, nullptr) << c.width << "x" << c.height << ": " << SDL_GetError();
        // The problem names the file and its size as width x height; a 1 x 1 surface gives an
        // empty string.
        EXPECT_EQ(pictureSurfaceProblem(*surface, "data/level03image.jpg"), c.problem);
        SDL_FreeSurface(surface);
    }
}

}  // namespace
