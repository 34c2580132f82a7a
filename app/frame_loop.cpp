// frame_loop.cpp -- the shell's clock, the current screen and the loop that drives it
//
// A fixed step drives everything: each pass smooths the game clock towards the
// real time, runs every step of the current screen that is due (each with its
// own game time, so a stall is caught up in a burst), and draws one frame once
// the steps have caught up. The event filter has already queued the keys by
// the time the steps run, because it runs inside SDL_PumpEvents. Game times
// are 32-bit and wrap; everything here works on their differences.
#include "app/frame_loop.h"

#include <GL/gl.h>
#include <SDL.h>

#include "app/game_clock.h"
#include "app/key_queue.h"
#include "app/screen.h"
#include "race/race_screen.h"

uint32_t startTicks = 0;
uint32_t gameTime = 0;
uint32_t lastStepTime = 0;
Screen* currentScreen = nullptr;
RaceScreen* raceScreen = nullptr;
SDL_Surface* screenSurface = nullptr;

void resetClock()
{
    lastStepTime = 0;
    startTicks = SDL_GetTicks();
    gameTime = 0;
}

void smoothClock()
{
    gameTime = smoothGameTime(SDL_GetTicks() - startTicks, gameTime);
}

namespace {

// Game times are compared by their difference, so that the steps go on evenly
// when the 32-bit game time wraps after 49.7 days; a plain comparison would
// then run hundreds of millions of steps in one burst.
bool isBefore(uint32_t earlierMs, uint32_t laterMs)
{
    return static_cast<int32_t>(laterMs - earlierMs) > 0;
}

}  // namespace

bool runSteps(Screen& screen, uint32_t now)
{
    if (isBefore(now, lastStepTime))
        return false;
    while (isBefore(lastStepTime, now)) {
        lastStepTime += 1000 / screen.stepsPerSecond;
        screen.update(lastStepTime, keyQueue);
    }
    return true;
}

void showScreen(Screen* next)
{
    if (currentScreen)
        currentScreen->leave();
    if (next)
        currentScreen = next;
    if (currentScreen)
        currentScreen->enter(gameTime);
}

void switchScreen(int id)
{
    showScreen(id == raceScreenId ? raceScreen : nullptr);
}

void runFrameLoop()
{
    while (running) {
        SDL_PumpEvents();
        // A quit request (or a failed look) ends the loop before this pass
        // steps or draws; the request stays in the queue. The event filter
        // lets nothing else into that queue, so it can never be full.
        if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUITMASK) != 0)
            return;
        smoothClock();
        if (runSteps(*currentScreen, gameTime)) {
            currentScreen->render(screenSurface);
            glFlush();
            SDL_GL_SwapBuffers();
        } else {
            SDL_Delay(1);
        }
    }
}
