// race_screen.cpp -- the race screen: loading a race, its runs, its fixed steps and its frame
//
// A run is measured from `runStartTime`, the game time of the last (re)start, so
// every run's clock starts at zero while the game clock itself runs on. A restart
// rereads only the script: the player edits it, presses space and tries again.
#include "race/race_screen.h"

#include <SDL_keysym.h>

#include "app/key_queue.h"
#include "gfx/font.h"
#include "gfx/sprite.h"
#include "vehicle/driving_script.h"

namespace {
constexpr uint32_t raceStepsPerSecond = 100;  // 10 ms steps
constexpr int32_t windowWidth = 800;
constexpr int32_t windowHeight = 600;
}  // namespace

RaceScreen::RaceScreen(const char* scriptPath) : scriptPath(scriptPath)
{
    stepsPerSecond = raceStepsPerSecond;
}

// The font is released by leave(), not here.
RaceScreen::~RaceScreen() = default;

void RaceScreen::setLevelNumber(int n)
{
    levelNumber = n;
}

// Loads in this order so that the first missing file is the one reported:
// level picture and mask, car picture, font, then the script.
void RaceScreen::enter(uint32_t time)
{
    level.load(levelNumber);
    vehicle.setSprite(loadSprite("data/vehicle.png"));
    font = new Font(FontPath, nullptr);
    restart(time);
}

void RaceScreen::restart(uint32_t time)
{
    loadScript(vehicle, scriptPath, rejectedLineReporter);
    vehicle.reset(0, level.startX, level.startY, level.startHeading);
    runStartTime = time;
}

// The car's step comes first, so the step that takes a space still belongs to
// the old run. At most one key is taken per step, whatever it is.
int RaceScreen::update(uint32_t time, KeyQueue& keys)
{
    elapsed = time - runStartTime;
    vehicle.step(elapsed, level);
    if (!keys.empty() && keys.take() == SDLK_SPACE)
        restart(time);
    return 1;
}

// The level picture covers the whole window, so the previous frame needs no clearing.
void RaceScreen::render(SDL_Surface* /*surface*/)
{
    begin2D(windowWidth, windowHeight);
    level.draw();
    vehicle.draw();
    drawClock();
    drawTitle();
    drawLevelInfo();
    drawDestination();
    end2D();
}

void RaceScreen::leave()
{
    delete font;
    font = nullptr;
}
