// gl_window.h -- a real SDL OpenGL window for the tests, and reading its pixels back
//
// Include it from any test folder as "tests/gfx/gl_window.h" and derive the
// fixture from GlWindowTest. The window is 800 x 600 like the game's, opened
// once per test binary on first use and left open until the process ends
// (closing and reopening SDL video per test is slow under a software renderer).
// It needs an X display: run the tests under Xvfb with DISPLAY set.
//
// Pixels are read from the back buffer right after drawing, before any swap,
// in window coordinates (origin top-left, y down, like the 2D view).
#pragma once

#include <SDL.h>
#include <SDL_opengl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace gltest {

constexpr int32_t windowWidth = 800;
constexpr int32_t windowHeight = 600;

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

inline std::ostream& operator<<(std::ostream& out, const Rgba& c)
{
    return out << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}

// Channels within `tolerance` of each other; the software renderer may round
// a filtered or blended channel one step either way.
inline bool near(const Rgba& a, const Rgba& b, int tolerance = 2)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance
           && std::abs(a.a - b.a) <= tolerance;
}

// Opens the window the first time; afterwards returns the same surface.
// Null, with the reason in `error`, when there is no display or no GL mode.
inline SDL_Surface* openWindow(std::string& error)
{
    static SDL_Surface* window = nullptr;
    static std::string openError;
    static bool tried = false;
    if (!tried) {
        tried = true;
        // Warnings go to stderr; a test must never wait on a dialog.
        setenv("ZAMBRELLO_NO_DIALOG", "1", 1);
        if (!getenv("DISPLAY")) {
            openError = "DISPLAY is not set: run the GL tests under Xvfb";
        } else if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE) < 0) {
            openError = std::string("SDL_Init failed: ") + SDL_GetError();
        } else {
            SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
            SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
            SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
            SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
            SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
            window = SDL_SetVideoMode(windowWidth, windowHeight, 32, SDL_OPENGL);
            if (!window)
                openError = std::string("SDL_SetVideoMode failed: ") + SDL_GetError();
        }
    }
    error = openError;
    return window;
}

// Clears the whole window to one colour (channels 0 to 255).
inline void clearWindow(Rgba colour)
{
    glClearColor(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, colour.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// A rectangle of the window, row-major from its top-left pixel.
inline std::vector<Rgba> readRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    std::vector<Rgba> rows(static_cast<size_t>(width) * height);
    std::vector<Rgba> glRows(rows.size());
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, windowHeight - y - height, width, height, GL_RGBA, GL_UNSIGNED_BYTE, glRows.data());
    // OpenGL's rows run bottom-up.
    for (int32_t row = 0; row < height; ++row) {
        for (int32_t column = 0; column < width; ++column)
            rows[row * width + column] = glRows[(height - 1 - row) * width + column];
    }
    return rows;
}

inline Rgba readPixel(int32_t x, int32_t y)
{
    return readRect(x, y, 1, 1)[0];
}

// A level 0 texture's size and texels, row-major from texture row 0.
struct TextureImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<Rgba> texels;
    Rgba at(int32_t x, int32_t y) const { return texels[y * width + x]; }
};

inline TextureImage readTexture(uint32_t texture)
{
    TextureImage image;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &image.width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &image.height);
    image.texels.resize(static_cast<size_t>(image.width) * image.height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.texels.data());
    return image;
}

// Red, green and blue within `tolerance`; the window's own alpha is never shown.
inline bool nearRgb(const Rgba& a, const Rgba& b, int tolerance = 2)
{
    return near({a.r, a.g, a.b, 0}, {b.r, b.g, b.b, 0}, tolerance);
}

// A fixture whose tests run with the window's GL context current. Each test
// starts with no texture bound, the viewport on the whole window and the
// window cleared to opaque black.
class GlWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        if (!openWindow(error))
            FAIL() << "cannot open the test window: " << error;
        glBindTexture(GL_TEXTURE_2D, 0);
        glViewport(0, 0, windowWidth, windowHeight);
        clearWindow({0, 0, 0, 255});
    }
};

}  // namespace gltest
