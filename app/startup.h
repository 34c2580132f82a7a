// startup.h -- the pieces of start-up: the command line, SDL and the video mode
#pragma once

#include <cstdint>
#include <string>

#include <SDL.h>

// Opens `path` for reading, without blocking, and closes it at once.
bool fileExists(const char* path);
// Shows the "Startup Error" usage box and exits with status 1 unless there are
// a level number and an openable script; further arguments are ignored.
void checkCommandLine(int argc, char* argv[]);
// The level number as typed: leading white space, an optional sign, digits up
// to the first other character; 0 when the text does not start with a number.
// Out-of-range numbers stop at the nearest int.
int32_t levelNumberFromArgument(const char* text);
// The window title: the script path as typed, then " - Zambrello", never cut.
std::string windowCaption(const char* scriptPath);
// SDL_Init with the timer, audio and video, without SDL's signal handlers.
// A machine without a sound device still starts: when the first try fails and
// no audio driver is configured (SDL_AUDIODRIVER unset or empty), SDL's
// silent driver is chosen and SDL is initialised once more. Unless
// SDL_VIDEODRIVER asks for it, a video driver that shows nothing (SDL's
// fallback when no display can be reached) counts as a failure. Returns 0, or
// -1 with SDL_GetError set. `sdlInit` is what runs SDL_Init; tests hand in one
// that fails as it would on a machine without sound.
int initSdl(int (*sdlInit)(Uint32 flags) = SDL_Init);
// Sets the OpenGL attributes for `depth` and opens the window; null on failure.
SDL_Surface* setVideoMode(int width, int height, int depth);
