// race_frame_shot.cpp -- draws one race frame with the clock at a given run time and saves it
//
//   race-frame-shot LEVEL SCRIPT CLOCK_MS OUT.ppm [--drive]
//
// Opens the game's window the way the game does, enters the race screen for
// LEVEL and SCRIPT (so the car stands at the start), sets the run time to
// CLOCK_MS without running any step, draws one frame with the race screen's
// own render and writes the window's pixels as a binary PPM. The end-to-end
// tests compare regions of the running game's screenshots with it: the clock
// for a time that zambrello-sim reports, the car standing at the start.
// With --drive the race screen's own update steps drive the script up to
// CLOCK_MS first, so the frame is the one the game shows at that run time
// (the browser edition's tests compare the page's canvas with it).
// Run it from the game folder (data/ is read from the working directory).
#include <SDL.h>
#include <SDL_opengl.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/key_queue.h"
#include "app/startup.h"
#include "race/race_screen.h"

namespace {

constexpr int windowWidth = 800;
constexpr int windowHeight = 600;

bool writePpm(const char* path, const std::vector<uint8_t>& bottomUpRgb)
{
    FILE* out = fopen(path, "wb");
    if (!out)
        return false;
    fprintf(out, "P6\n%d %d\n255\n", windowWidth, windowHeight);
    const size_t rowBytes = size_t{windowWidth} * 3;
    bool written = true;
    // OpenGL's rows run bottom-up, the file's top-down.
    for (int row = windowHeight - 1; row >= 0; --row)
        written = written && fwrite(&bottomUpRgb[row * rowBytes], 1, rowBytes, out) == rowBytes;
    return fclose(out) == 0 && written;
}

}  // namespace

int main(int argc, char* argv[])
{
    const bool drive = argc == 6 && strcmp(argv[5], "--drive") == 0;
    if (argc != 5 && !drive) {
        fprintf(stderr, "usage: %s LEVEL SCRIPT CLOCK_MS OUT.ppm [--drive]\n", argv[0]);
        return 1;
    }
    char* end = nullptr;
    errno = 0;
    const unsigned long clockMs = strtoul(argv[3], &end, 10);
    if (*argv[3] < '0' || *argv[3] > '9' || *end != '\0' || errno == ERANGE || clockMs > UINT32_MAX) {
        fprintf(stderr, "CLOCK_MS must be a run time in milliseconds: %s\n", argv[3]);
        return 1;
    }

    if (initSdl() < 0) {
        fprintf(stderr, "Unable to init SDL: %s\n", SDL_GetError());
        return 1;
    }
    atexit(SDL_Quit);
    SDL_Surface* surface = setVideoMode(windowWidth, windowHeight, 32);
    if (!surface) {
        fprintf(stderr, "Unable to set %dx%d mode: %s\n", windowWidth, windowHeight, SDL_GetError());
        return 1;
    }

    RaceScreen screen(argv[2]);
    screen.setLevelNumber(levelNumberFromArgument(argv[1]));
    screen.enter(0);
    if (drive) {
        KeyQueue noKeys;
        for (uint64_t timeMs = 10; timeMs <= clockMs; timeMs += 10)
            screen.update(static_cast<uint32_t>(timeMs), noKeys);
    } else {
        screen.elapsed = static_cast<uint32_t>(clockMs);
    }
    screen.render(surface);
    glFinish();

    std::vector<uint8_t> pixels(size_t{windowWidth} * windowHeight * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, windowWidth, windowHeight, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    screen.leave();
    if (!writePpm(argv[4], pixels)) {
        fprintf(stderr, "cannot write %s\n", argv[4]);
        return 1;
    }
    return 0;
}
