// startup.cpp -- the pieces of start-up: the command line, SDL and the video mode
#include "app/startup.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include "app/warning_box.h"

bool fileExists(const char* path)
{
    // Without blocking: opening a FIFO that has no writer would wait for one.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    close(fd);
    return true;
}

void checkCommandLine(int argc, char* argv[])
{
    if (argc < 3 || !fileExists(argv[2]))
        fatalError("Startup Error",
                   "Give the level number as the first parameter and the input script as the second parameter!"
                   "\n\nExample:\n\t%s 1 script01.txt",
                   argc > 0 && argv[0] ? argv[0] : "zambrello");
}

int32_t levelNumberFromArgument(const char* text)
{
    long number = strtol(text, nullptr, 10);
    if (number > INT_MAX)
        return INT_MAX;
    if (number < INT_MIN)
        return INT_MIN;
    return static_cast<int32_t>(number);
}

namespace {

// With no reachable display SDL falls back on its own to a driver that draws
// into memory; the game would then run where nobody can see it or end it.
bool hasVisibleVideoDriver()
{
    char name[32];
    if (!SDL_VideoDriverName(name, sizeof name))
        return false;
    return strcmp(name, "offscreen") != 0 && strcmp(name, "dummy") != 0;
}

}  // namespace

std::string windowCaption(const char* scriptPath)
{
    return std::string(scriptPath) + " - Zambrello";
}

int initSdl(int (*sdlInit)(Uint32 flags))
{
    const Uint32 flags = SDL_INIT_TIMER | SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE;
    int result = sdlInit(flags);
    // SDL takes an empty SDL_AUDIODRIVER for an unset one.
    const char* audioDriver = getenv("SDL_AUDIODRIVER");
    if (result < 0 && (!audioDriver || !*audioDriver)) {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        result = sdlInit(flags);
    }
    if (result == 0 && !getenv("SDL_VIDEODRIVER") && !hasVisibleVideoDriver()) {
        SDL_Quit();
        SDL_SetError("no display to open the window on");
        result = -1;
    }
    return result;
}

SDL_Surface* setVideoMode(int width, int height, int depth)
{
    int channelBits = (depth == 8 || depth == 15 || depth == 16) ? 5 : 8;
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, channelBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, channelBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, channelBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Always 32 bits per pixel; the depth only chooses the channel size.
    return SDL_SetVideoMode(width, height, 32, SDL_HWSURFACE | SDL_OPENGLBLIT | SDL_ANYFORMAT | SDL_DOUBLEBUF);
}
