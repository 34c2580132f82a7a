// bench_window.cpp -- the OpenGL window of the benchmarks that upload textures or draw
#include "bench/bench_window.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

namespace {

// The reason the window cannot be opened, or empty once it is open.
const std::string& openWindow()
{
    static const std::string error = [] {
        setenv("ZAMBRELLO_NO_DIALOG", "1", 1);
        if (!getenv("DISPLAY"))
            return std::string("no display: set DISPLAY (an Xvfb server will do) to measure this");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE) < 0)
            return std::string("SDL_Init failed: ") + SDL_GetError();
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        if (!SDL_SetVideoMode(800, 600, 32, SDL_OPENGL))
            return std::string("SDL_SetVideoMode failed: ") + SDL_GetError();
        return std::string();
    }();
    return error;
}

}  // namespace

bool benchWindowReady(benchmark::State& state)
{
    const std::string& error = openWindow();
    if (!error.empty())
        state.SkipWithError(error.c_str());
    return error.empty();
}
