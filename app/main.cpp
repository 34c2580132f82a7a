// main.cpp -- the process entry: the command line, SDL, the window, the race screen, the frame loop
#include <cstdio>
#include <cstdlib>
#include <string>

#include <SDL.h>

#include "app/frame_loop.h"
#include "app/key_queue.h"
#include "app/startup.h"
#include "race/race_screen.h"

namespace {

const int windowWidth = 800;
const int windowHeight = 600;

// The argument count is not needed: the command line has been checked.
void createRaceScreen(int /*argc*/, char* argv[])
{
    // argv[2] lives as long as the process, so the screen keeps the pointer.
    raceScreen = new RaceScreen(argv[2]);
    raceScreen->setLevelNumber(levelNumberFromArgument(argv[1]));
    currentScreen = nullptr;
}

}  // namespace

int main(int argc, char* argv[])
{
    checkCommandLine(argc, argv);

    if (initSdl() < 0) {
        fprintf(stderr, "Unable to init SDL: %s\n", SDL_GetError());
        exit(1);
    }
    atexit(SDL_Quit);

    std::string caption = windowCaption(argv[2]);
    SDL_WM_SetCaption(caption.c_str(), "");

    screenSurface = setVideoMode(windowWidth, windowHeight, 32);
    if (!screenSurface)
        screenSurface = setVideoMode(windowWidth, windowHeight, 24);
    if (!screenSurface) {
        fprintf(stderr, "Unable to set %dx%d mode: %s\n", windowWidth, windowHeight, SDL_GetError());
        exit(1);
    }

    installEventFilter();
    // The clock starts before the race screen loads, so loading time counts as
    // game time and its steps run in a burst once the loop starts.
    resetClock();
    createRaceScreen(argc, argv);
    switchScreen(raceScreenId);
    runFrameLoop();
    return 0;
}
