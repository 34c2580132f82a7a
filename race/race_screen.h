// race_screen.h -- the game's one screen: a level, a car driven by a script, and the display
#pragma once

#include <cstdint>

#include "app/screen.h"
#include "track/level.h"
#include "vehicle/driving_script.h"
#include "vehicle/vehicle.h"

class Font;

class RaceScreen : public Screen {
public:
    // `scriptPath` is kept, not copied: it must outlive the screen (argv does).
    explicit RaceScreen(const char* scriptPath);
    ~RaceScreen() override;

    int update(uint32_t time, KeyQueue& keys) override;
    void render(SDL_Surface* surface) override;
    void enter(uint32_t time) override;
    void leave() override;

    void setLevelNumber(int n);
    // Rereads the script and puts the car back at the start; the run starts at game time `time`.
    void restart(uint32_t time);

    // The race display, drawn over the level and the car.
    void drawClock();
    void drawTitle();
    void drawLevelInfo();
    void drawDestination();

    int32_t levelNumber = 1;
    const char* scriptPath;
    Vehicle vehicle;
    Level level;
    Font* font = nullptr;
    uint32_t runStartTime = 0;  // game time (ms) at which the current run started
    uint32_t elapsed = 0;       // run time (ms) at the last update step
    // Where the messages about the script's skipped lines go at every
    // restart; empty: the warning box, as the desktop game shows them.
    RejectedLineReporter rejectedLineReporter;
};
