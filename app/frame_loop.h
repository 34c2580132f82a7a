// frame_loop.h -- the shell's clock, the current screen and the loop that drives it
#pragma once

#include <cstdint>

class RaceScreen;
class Screen;
struct SDL_Surface;

// Screen identifiers of switchScreen.
const int raceScreenId = 1;

extern uint32_t startTicks;         // SDL_GetTicks() at the last clock reset
extern uint32_t gameTime;           // smoothed game time since the reset, ms
extern uint32_t lastStepTime;       // game time at the end of the last step, ms
extern Screen* currentScreen;       // the screen the loop drives; null until the first switch
extern RaceScreen* raceScreen;      // the one race screen, made at start-up and never destroyed
extern SDL_Surface* screenSurface;  // the display surface, handed to every render

// Starts the game clock again at 0 and forgets the steps run so far.
void resetClock();
// Moves gameTime a quarter of the way towards the real time since the reset.
void smoothClock();
// Runs the fixed steps of `screen` up to game time `now`; true when a frame is
// due. Times are compared across the 32-bit wrap: `now` up to 2^31 - 1 ms
// behind lastStepTime counts as behind it.
bool runSteps(Screen& screen, uint32_t now);
// Leaves the current screen, if any, and enters the screen named by `id`.
void switchScreen(int id);
// Leaves the current screen, if any, makes `next` current (null keeps the
// present one) and enters the current screen at gameTime.
void showScreen(Screen* next);
// Pumps events, steps and draws the current screen until Escape or a quit request.
void runFrameLoop();
